/*
 * Converts between code page 932 and Unicode through iconv, and counts characters in raw bytes.
 * Decoding turns one character into a number for comparison, while encoding turns whole UTF-8
 * texts into code page bytes. Each direction has its own converter, opened on first use and kept
 * for later calls, so a failed conversion must leave it ready for the next.
 */
#include "cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace verify::cp932 {
namespace {

// Both bases lie above 0x10FFFF, Unicode's last code point, and their ranges never meet: a single
// byte gives at most 0x1100FF.
constexpr std::uint32_t kUnassignedSingle = 0x110000;  // + the byte
constexpr std::uint32_t kUnassignedPair = 0x120000;    // + lead << 8 | trail

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  // A copy would close the same descriptor a second time.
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
      // E2BIG only means that the chunk is full, so the loop goes on with an empty one; other
      // errors stop at the offending bytes.
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
};

std::uint32_t DecodeWithIconv(const Char& c) {
  // Naming the byte order keeps a byte order mark out of the output, so one code point is exactly
  // 4 bytes: 0x82 0xA0 gives 42 30 00 00, read below as 0x3042.
  static Converter to_utf32("UTF-32LE", "CP932");
  const char* in = reinterpret_cast<const char*>(c.bytes);
  std::size_t in_left = c.size;
  std::string out;
  if (!to_utf32.Convert(in, in_left, out) || out.size() != 4) {
    return c.size == 1 ? kUnassignedSingle + c.bytes[0]
                       : kUnassignedPair + (c.bytes[0] << 8 | c.bytes[1]);
  }
  return static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
         static_cast<unsigned char>(out[2]) << 16 | static_cast<std::uint32_t>(out[3]) << 24;
}

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

}  // namespace

namespace detail {

std::uint32_t key_table[0x10000];

std::uint32_t Decode(const Char& c) { return DecodeWithIconv(c); }

}  // namespace detail

std::uint32_t CharKey(const Char& c) { return KeyOf(c); }

// A lead byte without a valid trail byte counts as one character.
std::size_t CountChars(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++count) i += CharSize(data + i, bytes.size() - i);
  return count;
}

std::string Encode(std::string_view utf8) {
  static Converter to_cp932("CP932", "UTF-8");
  std::string out;
  const char* in = utf8.data();
  std::size_t in_left = utf8.size();
  while (!to_cp932.Convert(in, in_left, out)) {
    // One "?" replaces a whole sequence, and the limit keeps one cut off at the end from running
    // past the text: with 2 of 3 bytes left, 2 are skipped.
    std::size_t skip = std::min(Utf8SequenceLength(static_cast<unsigned char>(*in)), in_left);
    out += '?';
    in += skip;
    in_left -= skip;
  }
  return out;
}

}  // namespace verify::cp932
