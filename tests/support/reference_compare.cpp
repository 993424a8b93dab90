#include "tests/support/reference_compare.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "tests/support/split_lines.h"

namespace verify::testing::reference {
namespace {

iconv_t Open(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("iconv_open ") + from + " to " + to);
  }
  return cd;
}

enum class Outcome { Decoded, Incomplete, Rejected };

struct Decoding {
  Outcome outcome;
  std::wstring text;
};

// iconv's answer for `bytes` as a whole.
Decoding Decode(std::string_view bytes) {
  static iconv_t from_cp932 = Open("WCHAR_T", "CP932");
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  wchar_t out[4];
  char* out_at = reinterpret_cast<char*>(out);
  std::size_t out_left = sizeof out;
  std::size_t result = iconv(from_cp932, &in, &in_left, &out_at, &out_left);
  int error = errno;
  iconv(from_cp932, nullptr, nullptr, nullptr, nullptr);  // forgets what it was left with
  if (result == static_cast<std::size_t>(-1)) {
    return {error == EINVAL ? Outcome::Incomplete : Outcome::Rejected, {}};
  }
  return {Outcome::Decoded, std::wstring(out, reinterpret_cast<wchar_t*>(out_at))};
}

// The bytes that may follow a lead byte in code page 932; a test checks them
// against the pairs iconv decodes.
bool CanTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// A fixed text of the logs, written in UTF-8 here.
std::string InCp932(std::string_view utf8) {
  static iconv_t to_cp932 = Open("CP932", "UTF-8");
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  if (iconv(to_cp932, &in, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
    throw std::runtime_error("not in code page 932: " + std::string(utf8));
  }
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

// A byte that iconv finds incomplete alone is a lead byte, and takes the
// byte after it where that can trail, whether or not iconv decodes the pair:
// a pair the code page leaves unassigned is still one character. A lead byte
// last in its line or before a byte that cannot trail, and a single byte that
// iconv rejects, are characters of one byte that decode to nothing.
std::vector<Character> SplitCharacters(std::string_view line) {
  std::vector<Character> chars;
  for (std::size_t at = 0; at < line.size();) {
    Decoding alone = Decode(line.substr(at, 1));
    bool pair = alone.outcome == Outcome::Incomplete && at + 1 < line.size() &&
                CanTrail(static_cast<unsigned char>(line[at + 1]));
    Character c;
    c.bytes = line.substr(at, pair ? 2 : 1);
    c.decoded = pair ? Decode(c.bytes).text : alone.text;
    at += c.bytes.size();
    chars.push_back(std::move(c));
  }
  return chars;
}

// Two codings that iconv decodes to one Unicode character (the NEC and IBM
// rows of the code page) are one character; what iconv rejects is the same
// only as its identical bytes.
bool SameCharacter(const Character& a, const Character& b) {
  return a.bytes == b.bytes || (!a.decoded.empty() && a.decoded == b.decoded);
}

Expected Compare(const std::string& a, const std::string& b, int case_lines) {
  const std::string line_text = InCp932("行目("), case_text = InCp932("人目)の"),
                    column_text = InCp932("列目が違います。\r\n    ファイルAの値:"),
                    value_b_text = InCp932("    ファイルBの値:"),
                    unequal_text = InCp932("行目の列数が違います。\r\n");
  Expected expected;
  std::vector<std::string> lines_a = SplitLines(a), lines_b = SplitLines(b);
  for (std::size_t i = 0; i < lines_a.size(); ++i) {
    std::int64_t line = static_cast<std::int64_t>(i) + 1;
    // The same bytes are the same characters, however they split.
    if (lines_a[i] == lines_b.at(i)) {
      expected.marked_copy += lines_a[i] + "\r\n";
      continue;
    }
    std::vector<Character> chars_a = SplitCharacters(lines_a[i]),
                           chars_b = SplitCharacters(lines_b.at(i));
    bool differs = chars_a.size() != chars_b.size();
    if (differs) expected.column_log_entries += std::to_string(line) + unequal_text;
    for (std::size_t c = 0; c < chars_a.size(); ++c) {
      if (c < chars_b.size() && SameCharacter(chars_a[c], chars_b[c])) {
        expected.marked_copy += chars_a[c].bytes;
        continue;
      }
      differs = true;
      expected.marked_copy += '*';
      ++expected.differing_chars;
      expected.data_log_entries +=
          std::to_string(line) + line_text + std::to_string((line + case_lines - 1) / case_lines) +
          case_text + std::to_string(c + 1) + column_text + chars_a[c].bytes + value_b_text +
          (c < chars_b.size() ? chars_b[c].bytes : "") + "\r\n\r\n";
    }
    expected.marked_copy += "\r\n";
    expected.differing_lines += differs;
  }
  return expected;
}

}  // namespace verify::testing::reference
