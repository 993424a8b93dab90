// Code page 932 (Shift_JIS as the Japanese desktop has it). Characters stay
// in their raw bytes; they are only decoded to tell whether two differing
// codings stand for one character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace verify::cp932 {

constexpr bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// One character as its raw bytes: a lead byte with a trail byte, or one byte.
struct Char {
  unsigned char bytes[2] = {0, 0};
  std::uint8_t size = 0;

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes), size}; }
  // Without a branch on the size, which is as often one as two where every
  // character differs.
  bool SameBytes(const Char& other) const {
    unsigned trail_mask = size == 2 ? 0xFFu : 0u;
    return ((size ^ other.size) | (bytes[0] ^ other.bytes[0]) |
            ((bytes[1] ^ other.bytes[1]) & trail_mask)) == 0;
  }
};

// IsLeadByte and IsTrailByte of every byte, for the loops over characters,
// where a branch on the mix of one- and two-byte characters would be
// mispredicted at every other character.
inline constexpr auto kLeadBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = IsLeadByte(static_cast<unsigned char>(b));
  return table;
}();
inline constexpr auto kTrailBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = IsTrailByte(static_cast<unsigned char>(b));
  return table;
}();

// The length in bytes of the character that starts at `data[0]`, given that
// `available` bytes follow from there (at least 1).
inline std::size_t CharSize(const unsigned char* data, std::size_t available) {
  if (available < 2) return 1;
  return 1u + (kLeadBytes[data[0]] & kTrailBytes[data[1]]);
}

// A key that is equal for two characters exactly when they are one
// character: the Unicode code point of an assigned coding, otherwise a value
// above Unicode's range made of the raw bytes, unique to them.
std::uint32_t CharKey(const Char& c);

namespace detail {
// The key of every character, and the first bytes of twins, found by
// decoding every coding once.
struct KeyTable {
  std::array<std::uint32_t, 0x10000> keys;  // by KeyIndex
  std::array<std::uint8_t, 256> twin_first_bytes;
};
KeyTable MakeKeyTable();

// A coding of two bytes by lead << 8 | trail, a single byte b by b << 8 (no
// trail byte is 0). Without a branch on the size, which is as often one as two.
inline std::size_t KeyIndex(const Char& c) {
  return c.bytes[0] << 8 | (c.size == 2 ? c.bytes[1] : 0);
}

// Made whole at the first use, by whichever thread comes first, and only
// read from then on.
inline const KeyTable& Keys() {
  static const KeyTable table = MakeKeyTable();
  return table;
}
}  // namespace detail

// CharKey inline, as where every character differs it is asked for each.
inline std::uint32_t KeyOf(const Char& c) { return detail::Keys().keys[detail::KeyIndex(c)]; }

// Two codings of one character begin with bytes of this table; where either
// does not, bytes that differ are characters that differ, and no key is
// looked up (the key table is large and visited at random where every
// character differs).
inline const std::array<std::uint8_t, 256>& TwinFirstBytes() {
  return detail::Keys().twin_first_bytes;
}

inline bool SameChar(const Char& a, const Char& b) {
  if (a.SameBytes(b)) return true;
  const auto& twins = TwinFirstBytes();
  return a.size != 0 && b.size != 0 && (twins[a.bytes[0]] & twins[b.bytes[0]]) != 0 &&
         KeyOf(a) == KeyOf(b);
}

// Writes the bytes of a character as a table of Recode holds them, or those
// of `missing` where `bytes` is 0, and returns their end; `to` has room for
// three.
inline char* PutRecoded(char* to, std::uint32_t bytes, std::uint32_t missing) {
  if (bytes == 0) bytes = missing;
  // All three, of which the character's are kept.
  to[0] = static_cast<char>(bytes);
  to[1] = static_cast<char>(bytes >> 8);
  to[2] = static_cast<char>(bytes >> 16);
  return to + (bytes >> 24);
}

// Writes for each character of `bytes` the bytes that `table` holds for its
// coding, by lead << 8 | trail for a pair and byte << 8 for one byte: up to
// three, their count in the top byte, or those of `missing` where the entry
// is 0. Stops before a lead byte last in `bytes`, whose trail byte may
// follow. `out` has room for three bytes for each of `bytes`.
struct Recoded {
  std::size_t read;
  char* end;  // of what was written
};
Recoded Recode(std::string_view bytes, const std::uint32_t* table, std::uint32_t missing,
               char* out);

// UTF-8 to code page 932; what the code page cannot represent, and bytes
// that are not UTF-8, become "?".
std::string Encode(std::string_view utf8);

// Opens the system's conversions that decoding and Encode use, once; they
// are kept for the rest of the process. Throws std::system_error with the
// errno of the failure (EMFILE, ENOMEM…), so that a run can open them
// before its files and say why it cannot start.
void OpenConversions();

}  // namespace verify::cp932
