/*
 * Decodes code page 932 through iconv and encodes UTF-8 into it. MakeKeyTable decodes each single
 * byte and each pair once, stores their keys and marks the first bytes of codings that share a
 * key; later lookups read only that table. Encode puts "?" for what does not convert, while Recode
 * needs no iconv, as its caller supplies the table. The two converters are opened at first use, or
 * ahead of it by OpenConversions.
 */
#include "core/text/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace verify::cp932 {
namespace {

// Just above the last code point, 0x10FFFF. With the byte added it reaches at most 0x1100FF, clear
// of the pairs.
constexpr std::uint32_t kUnassignedSingle = 0x110000;  // + the byte
constexpr std::uint32_t kUnassignedPair = 0x120000;    // + lead << 8 | trail

// Owns one iconv descriptor; a copy would close it a second time.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // Failure is -1, not null. Throwing here keeps the destructor from closing a descriptor that
    // was not opened.
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::system_error(errno, std::generic_category(),
                              std::string("iconv_open ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns false at the first byte it cannot
  // convert, with `in` left there.
  bool Convert(const char*& in, std::size_t& in_left, std::string& out) {
    char chunk[256];
    while (in_left > 0) {
      char* out_ptr = chunk;
      std::size_t out_left = sizeof chunk;
      std::size_t result = iconv(cd_, const_cast<char**>(&in), &in_left, &out_ptr, &out_left);
      out.append(chunk, out_ptr - chunk);
      // E2BIG only means that the chunk is full: it has been appended, and the loop goes on from
      // where iconv left `in`.
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
        // Puts the descriptor back into its initial state for the next call.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
};

// Made at first use; a failure is thrown and the next use tries again.
Converter& ToUtf32() {
  // With the byte order named, no byte order mark is written, so one character gives exactly four
  // bytes.
  static Converter to_utf32("UTF-32LE", "CP932");
  return to_utf32;
}

Converter& ToCp932() {
  static Converter to_cp932("CP932", "UTF-8");
  return to_cp932;
}

std::uint32_t DecodeWithIconv(const Char& c) {
  Converter& to_utf32 = ToUtf32();
  const char* in = reinterpret_cast<const char*>(c.bytes);
  std::size_t in_left = c.size;
  std::string out;
  // Anything but exactly one code point counts as unassigned. The pair 0x81 0xAD, if unassigned,
  // gets the key 0x1281AD.
  if (!to_utf32.Convert(in, in_left, out) || out.size() != 4) {
    return c.size == 1 ? kUnassignedSingle + c.bytes[0]
                       : kUnassignedPair + (c.bytes[0] << 8 | c.bytes[1]);
  }
  // The lowest byte comes first; the casts to unsigned char keep bytes from 0x80 up from being
  // sign-extended.
  return static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
         static_cast<unsigned char>(out[2]) << 16 | static_cast<std::uint32_t>(out[3]) << 24;
}

// Bytes that cannot begin a sequence, 0x80 to 0xC1 and 0xF5 up, count as one byte, so Encode can
// step over them.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

}  // namespace

namespace detail {

KeyTable MakeKeyTable() {
  // Indexes that belong to no character keep the key 0.
  KeyTable table{};
  std::vector<std::pair<std::uint32_t, unsigned char>> keys;  // key, first byte
  auto add = [&](const Char& c) {
    const std::uint32_t key = DecodeWithIconv(c);
    table.keys[KeyIndex(c)] = key;
    keys.emplace_back(key, c.bytes[0]);
  };
  for (int first = 0; first < 256; ++first) {
    Char single;
    single.bytes[0] = static_cast<unsigned char>(first);
    single.size = 1;
    // Lead bytes are added alone too, as one without a trail byte is a character of one byte.
    add(single);
    if (!IsLeadByte(single.bytes[0])) continue;
    for (int trail = 0; trail < 256; ++trail) {
      if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
      Char pair = single;
      pair.bytes[1] = static_cast<unsigned char>(trail);
      pair.size = 2;
      add(pair);
    }
  }
  // Sorting brings equal keys together, so comparing neighbours finds all twins, also where three
  // codings share a key.
  std::sort(keys.begin(), keys.end());
  for (std::size_t at = 0; at + 1 < keys.size(); ++at) {
    if (keys[at].first == keys[at + 1].first) {
      table.twin_first_bytes[keys[at].second] = 1;
      table.twin_first_bytes[keys[at + 1].second] = 1;
    }
  }
  return table;
}

}  // namespace detail

std::uint32_t CharKey(const Char& c) { return KeyOf(c); }

Recoded Recode(std::string_view bytes, const std::uint32_t* table, std::uint32_t missing,
               char* out) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  while (at < size) {
    // Left unread, so `read` ends up one less than the size and the caller can pass the byte again
    // with what follows.
    if (at + 1 == size && IsLeadByte(data[at])) break;
    std::size_t char_size = CharSize(data + at, size - at);
    unsigned second = char_size == 2 ? data[at + 1] : 0;
    // The index is formed as in KeyIndex: 0x82 0xA0 looks up 0x82A0, a single 0x41 looks up
    // 0x4100.
    out = PutRecoded(out, table[data[at] << 8 | second], missing);
    at += char_size;
  }
  return {at, out};
}

void OpenConversions() {
  // Called only to have the static converters made.
  ToUtf32();
  ToCp932();
}

std::string Encode(std::string_view utf8) {
  Converter& to_cp932 = ToCp932();
  std::string out;
  const char* in = utf8.data();
  std::size_t in_left = utf8.size();
  while (!to_cp932.Convert(in, in_left, out)) {
    // One "?" for the character or the byte that stopped the conversion: a
    // sequence cut short takes only its own bytes, not the ones after it.
    std::size_t most = std::min(Utf8SequenceLength(static_cast<unsigned char>(*in)), in_left);
    // At least one byte is skipped, so the loop moves on. For 0xE3 0x81 0x41 the skip is 2, and
    // the "A" is still converted.
    std::size_t skip = 1;
    while (skip < most && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
    out += '?';
    in += skip;
    in_left -= skip;
  }
  return out;
}

}  // namespace verify::cp932
