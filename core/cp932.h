// Code page 932 (Shift_JIS as the Japanese desktop has it). Characters stay
// in their raw bytes; they are only decoded to tell whether two differing
// codings stand for one character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace verify::cp932 {

inline bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// One character as its raw bytes: a lead byte with a trail byte, or one byte.
struct Char {
  unsigned char bytes[2] = {0, 0};
  std::uint8_t size = 0;

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes), size}; }
  bool SameBytes(const Char& other) const {
    return size == other.size && bytes[0] == other.bytes[0] &&
           (size < 2 || bytes[1] == other.bytes[1]);
  }
};

// The length in bytes of the character that starts at `data[0]`, given that
// `available` bytes follow from there (at least 1).
inline std::size_t CharSize(const unsigned char* data, std::size_t available) {
  return available >= 2 && IsLeadByte(data[0]) && IsTrailByte(data[1]) ? 2 : 1;
}

// A key that is equal for two characters exactly when they are one
// character: the Unicode code point of an assigned coding, otherwise a value
// above Unicode's range made of the raw bytes, unique to them.
std::uint32_t CharKey(const Char& c);

inline bool SameChar(const Char& a, const Char& b) {
  return a.SameBytes(b) || (a.size != 0 && b.size != 0 && CharKey(a) == CharKey(b));
}

// The number of characters in `bytes`.
std::size_t CountChars(std::string_view bytes);

// UTF-8 to code page 932; what the code page cannot represent, and bytes
// that are not UTF-8, become "?".
std::string Encode(std::string_view utf8);

}  // namespace verify::cp932
