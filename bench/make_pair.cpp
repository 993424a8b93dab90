// Writes a pair of code page 932 files of about the given size in one of the
// shapes that operators produce. Characters are ASCII mixed with kana and
// kanji; wherever File B differs, a character is replaced by another of the
// same width, so that the column counts still agree.
//
//   verify_bench_data FILE_A FILE_B MEGABYTES SHAPE [RANDOM_START]
//
// Shapes:
//   same       lines of 40 to 120 characters, CR LF, identical
//   diff1      as same, 1% of lines differing in one character
//   everyline  as same, every line differing in one character
//   everyline2 as same, every line differing in two characters: the log's
//              parts nearly fill their buffers, in UTF-8 most of all
//   wrong      as same, every character differing (File B is the wrong file)
//   wrong_mixed  as wrong, File B's characters one or two bytes whatever File A's are
//   other      as wrong_mixed, File B's lines of other lengths (File B is another
//              file; the column check ends the run)
//   crlf_lf    as same, File B with LF line ends
//   crlf_cr    as same, File B with CR line ends
//   long_same  lines of 1,000,000 characters, identical
//   long_diff  lines of 1,000,000 characters, each differing in one character
//   long_shift lines of 1,000,000 characters, File B's every hundredth character
//              of the other width (half-width katakana against a character of
//              two bytes), so that the layouts shift again and again
//   shift      as long_shift, in lines of 40 to 120 characters
//   one_line   one line as long as the whole file, identical
//   lf_same    as same with LF line ends
//   cr_same    as same with CR line ends
//   short_lf   lines of 2 characters, LF, identical
//   slips      as same, 5% of lines differing in one to three characters of
//              any width, and now and then (about every 250,000 lines) a
//              record of four lines that File B lacks: the line counts differ
//   halfwidth_mixed  as same, three characters in ten half-width katakana,
//              every line differing in one to three characters of the other
//              width (a half-width katakana against a character of two bytes,
//              either way), so that the layouts shift
//   twins      as same, every line holding two to four characters of two
//              codings, File A's in one and File B's in the other (an NEC
//              coding against an IBM extension one, either way): equal, but
//              every line's differing bytes must be looked up
//   twins_diff as twins, every line differing in one character too
//   retyped    records of four lines as data-entry forms key them (an ID and
//              a date; a name in kanji and its reading in half-width katakana;
//              a postal code and an address; amounts and codes), 5% of lines
//              retyped in File B with every character that has a form of the
//              other width in that form: as many characters, other bytes
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/pair_random.h"
#include "bench/records.h"
#include "core/text/cp932.h"

namespace {

using verify::bench::Random;
using verify::bench::Records;

// What a shape's lines hold besides ASCII, hiragana and kanji.
enum class Mix {
  kPlain,
  kHalfwidthKana,  // half-width katakana too; a difference is of the other width
  kTwins,          // characters of two codings, one in each file
  kRecords,        // records of data-entry forms instead (min_chars, max_chars unused)
};

struct Shape {
  const char* name;
  std::uint64_t min_chars, max_chars;  // per line; 0: one line of the whole size
  const char* line_end_a;
  const char* line_end_b;
  unsigned differing_per_mille;  // lines with one character changed
  bool every_char_differs;
  bool widths_differ = false;        // File B's differing characters of any width
  bool lengths_differ = false;       // File B's lines of lengths of their own
  unsigned skipped_per_million = 0;  // lines that start a record of four File B lacks
  unsigned other_width_every = 0;  // File B's characters of the other width, counted through lines
  bool two_differ = false;         // a line that differs does in two characters
  Mix mix = Mix::kPlain;
};

constexpr std::uint64_t kLongLine = 1000000;

constexpr Shape kShapes[] = {
    {"same", 40, 120, "\r\n", "\r\n", 0, false},
    {"diff1", 40, 120, "\r\n", "\r\n", 10, false},
    {"everyline", 40, 120, "\r\n", "\r\n", 1000, false},
    {"everyline2", 40, 120, "\r\n", "\r\n", 1000, false, false, false, 0, 0, true},
    {"wrong", 40, 120, "\r\n", "\r\n", 0, true},
    {"wrong_mixed", 40, 120, "\r\n", "\r\n", 0, true, true},
    {"other", 40, 120, "\r\n", "\r\n", 0, true, true, true},
    {"crlf_lf", 40, 120, "\r\n", "\n", 0, false},
    {"crlf_cr", 40, 120, "\r\n", "\r", 0, false},
    {"long_same", kLongLine, kLongLine, "\r\n", "\r\n", 0, false},
    {"long_diff", kLongLine, kLongLine, "\r\n", "\r\n", 1000, false},
    {"long_shift", kLongLine, kLongLine, "\r\n", "\r\n", 0, false, false, false, 0, 100},
    {"shift", 40, 120, "\r\n", "\r\n", 0, false, false, false, 0, 100},
    {"one_line", 0, 0, "\r\n", "\r\n", 0, false},
    {"lf_same", 40, 120, "\n", "\n", 0, false},
    {"cr_same", 40, 120, "\r", "\r", 0, false},
    {"short_lf", 2, 2, "\n", "\n", 0, false},
    {"slips", 40, 120, "\r\n", "\r\n", 50, false, true, false, 4},
    {"halfwidth_mixed", 40, 120, "\r\n", "\r\n", 1000, false, false, false, 0, 0, false,
     Mix::kHalfwidthKana},
    {"twins", 40, 120, "\r\n", "\r\n", 0, false, false, false, 0, 0, false, Mix::kTwins},
    {"twins_diff", 40, 120, "\r\n", "\r\n", 1000, false, false, false, 0, 0, false, Mix::kTwins},
    {"retyped", 0, 0, "\r\n", "\r\n", 50, false, false, false, 0, 0, false, Mix::kRecords},
};

const Shape* FindShape(const char* name) {
  for (const Shape& shape : kShapes) {
    if (std::strcmp(shape.name, name) == 0) return &shape;
  }
  return nullptr;
}

// Appends one character, two-byte in four cases of ten: hiragana (82 9F..F1)
// or a first-level kanji (89..97, 40..FC).
void AppendChar(std::string& out, Random& random) {
  static const char kNarrow[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,.-";
  if (random.Below(10) >= 4) {
    out += kNarrow[random.Below(sizeof kNarrow - 1)];
  } else if (random.Below(3) == 0) {
    out += '\x82';
    out += static_cast<char>(0x9F + random.Below(0xF1 - 0x9F + 1));
  } else {
    unsigned trail = 0x40 + static_cast<unsigned>(random.Below(0xFC - 0x40 + 1));
    if (trail == 0x7F) trail = 0x80;
    out += static_cast<char>(0x89 + random.Below(0x97 - 0x89 + 1));
    out += static_cast<char>(trail);
  }
}

// Appends a half-width katakana (A1..DF).
void AppendKana(std::string& out, Random& random) {
  out += static_cast<char>(0xA1 + random.Below(0xDF - 0xA1 + 1));
}

// Appends a first-level kanji whose trail byte is below 7F.
void AppendKanji(std::string& out, Random& random) {
  out += static_cast<char>(0x89 + random.Below(0x97 - 0x89 + 1));
  out += static_cast<char>(0x40 + random.Below(0x7E - 0x40 + 1));
}

// Appends a character of the other width than the one at `at`: a
// half-width katakana for one of two bytes, a kanji for one of one.
void AppendOtherWidth(std::string& out, const std::string& of, std::size_t at, Random& random) {
  if (static_cast<unsigned char>(of[at]) >= 0x81) {
    AppendKana(out, random);
  } else {
    AppendKanji(out, random);
  }
}

// Appends a character as AppendChar does, or in three cases of ten a
// half-width katakana.
void AppendCharOrKana(std::string& out, Random& random) {
  if (random.Below(10) < 3) {
    AppendKana(out, random);
  } else {
    AppendChar(out, random);
  }
}

// A character of two codings that the program takes for one, as its table
// has them: an NEC coding (row 13, 87xx, or the NEC-selected IBM
// extensions, EDxx and EExx) and an IBM extension one (FAxx..FCxx).
struct Twin {
  char nec[2];
  char ibm[2];
};

std::vector<Twin> FindTwins() {
  using verify::cp932::Char;
  auto codings = [](unsigned first_lead, unsigned last_lead, auto&& visit) {
    for (unsigned lead = first_lead; lead <= last_lead; ++lead) {
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        Char c;
        c.bytes[0] = static_cast<unsigned char>(lead);
        c.bytes[1] = static_cast<unsigned char>(trail);
        c.size = 2;
        if (verify::cp932::IsTrailByte(c.bytes[1])) visit(c, verify::cp932::CharKey(c));
      }
    }
  };
  std::map<std::uint32_t, Char> ibm_by_key;
  codings(0xFA, 0xFC, [&](const Char& c, std::uint32_t key) { ibm_by_key.emplace(key, c); });
  std::vector<Twin> twins;
  auto add = [&](const Char& nec, std::uint32_t key) {
    auto ibm = ibm_by_key.find(key);
    if (ibm == ibm_by_key.end()) return;
    twins.push_back(
        {{static_cast<char>(nec.bytes[0]), static_cast<char>(nec.bytes[1])},
         {static_cast<char>(ibm->second.bytes[0]), static_cast<char>(ibm->second.bytes[1])}});
  };
  codings(0x87, 0x87, add);
  codings(0xED, 0xEE, add);
  return twins;
}

// Changes the character that starts at `at` to another of its width.
void Disturb(std::string& out, std::size_t at) {
  if (static_cast<unsigned char>(out[at]) >= 0x81) {
    out[at + 1] = out[at + 1] == '\x9F' ? '\xA0' : '\x9F';
  } else {
    out[at] = out[at] == 'Q' ? 'R' : 'Q';
  }
}

class PairWriter {
 public:
  PairWriter(std::FILE* a, std::FILE* b, unsigned other_width_every, bool halfwidth_kana)
      : a_(a), b_(b), other_width_every_(other_width_every), halfwidth_kana_(halfwidth_kana) {}

  // Appends one character to both files, changed in File B if `differs`:
  // to another of its width, or with `any_width` to another of either; and
  // every `other_width_every` characters to one of the other width.
  void Char(Random& random, bool differs, bool any_width) {
    std::size_t at = a_bytes_.size();
    if (halfwidth_kana_) {
      AppendCharOrKana(a_bytes_, random);
    } else {
      AppendChar(a_bytes_, random);
    }
    std::size_t at_b = b_bytes_.size();
    if (other_width_every_ > 0 && ++chars_ % other_width_every_ == 0) {
      AppendOtherWidth(b_bytes_, a_bytes_, at, random);
    } else if (differs && any_width) {
      AppendChar(b_bytes_, random);
      if (b_bytes_.compare(at_b, std::string::npos, a_bytes_, at) == 0) Disturb(b_bytes_, at_b);
    } else {
      b_bytes_.append(a_bytes_, at);
      if (differs) Disturb(b_bytes_, at_b);
    }
    Took(at);
  }
  // Appends a half-width katakana to one file and a character of two bytes
  // to the other, either way round.
  void CharOfOtherWidths(Random& random) {
    std::size_t at = a_bytes_.size();
    bool kana_in_a = random.Below(2) == 0;
    AppendKana(kana_in_a ? a_bytes_ : b_bytes_, random);
    AppendKanji(kana_in_a ? b_bytes_ : a_bytes_, random);
    Took(at);
  }
  // Appends one of `twins` in one coding to File A and in the other to File
  // B, either way round.
  void CharOfTwoCodings(Random& random, const std::vector<Twin>& twins) {
    std::size_t at = a_bytes_.size();
    const Twin& twin = twins[random.Below(twins.size())];
    bool nec_in_a = random.Below(2) == 0;
    a_bytes_.append(nec_in_a ? twin.nec : twin.ibm, 2);
    b_bytes_.append(nec_in_a ? twin.ibm : twin.nec, 2);
    Took(at);
  }
  // Appends a whole line to each file.
  void Line(std::string_view a, std::string_view b, const char* end_a, const char* end_b) {
    std::size_t at = a_bytes_.size();
    a_bytes_ += a;
    a_bytes_ += end_a;
    b_bytes_ += b;
    b_bytes_ += end_b;
    Took(at);
  }
  // Appends a line of `chars` characters to File A alone.
  void LineOfAOnly(Random& random, std::uint64_t chars, const char* line_end) {
    std::size_t at = a_bytes_.size();
    for (std::uint64_t c = 0; c < chars; ++c) AppendChar(a_bytes_, random);
    a_bytes_ += line_end;
    written_ += a_bytes_.size() - at;
  }
  // Appends characters to File B alone.
  void CharsOfBOnly(Random& random, std::uint64_t chars) {
    for (std::uint64_t c = 0; c < chars; ++c) AppendChar(b_bytes_, random);
  }
  void LineEnd(const char* a, const char* b) {
    a_bytes_ += a;
    b_bytes_ += b;
    written_ += std::strlen(a);
  }
  std::uint64_t written() const { return written_; }
  void Flush() {
    std::fwrite(a_bytes_.data(), 1, a_bytes_.size(), a_);
    std::fwrite(b_bytes_.data(), 1, b_bytes_.size(), b_);
    a_bytes_.clear();
    b_bytes_.clear();
  }

 private:
  // Counts what File A took from `at` on and writes out a full chunk.
  void Took(std::size_t at) {
    written_ += a_bytes_.size() - at;
    if (a_bytes_.size() >= kChunk) Flush();
  }

  static constexpr std::size_t kChunk = 1u << 20;
  std::FILE* a_;
  std::FILE* b_;
  unsigned other_width_every_;
  bool halfwidth_kana_;
  std::uint64_t chars_ = 0;
  std::string a_bytes_, b_bytes_;
  std::uint64_t written_ = 0;
};

// Writes lines of characters until File A holds `size` bytes.
void WriteLines(PairWriter& pair, const Shape& shape, Random& random, std::uint64_t size,
                const std::vector<Twin>& twins) {
  int skipping = 0;  // lines of a record File B lacks still to write
  while (pair.written() < size) {
    std::uint64_t chars =
        shape.max_chars == 0
            ? UINT64_MAX
            : shape.min_chars + random.Below(shape.max_chars - shape.min_chars + 1);
    if (skipping == 0 && random.Below(1000000) < shape.skipped_per_million) skipping = 4;
    if (skipping > 0) {
      --skipping;
      pair.LineOfAOnly(random, chars, shape.line_end_a);
      continue;
    }
    bool line_differs = random.Below(1000) < shape.differing_per_mille;
    bool other_widths = shape.mix == Mix::kHalfwidthKana;
    // Slips of any width in up to three characters where widths differ, or
    // of the other width; otherwise one character of its own width, or two
    // where the shape says.
    std::uint64_t changed[3] = {chars, chars, chars};
    for (int slip = 0;
         line_differs && chars != UINT64_MAX &&
         slip < (shape.widths_differ || other_widths ? 1 + static_cast<int>(random.Below(3)) : 1);
         ++slip) {
      changed[slip] = random.Below(chars);
    }
    if (shape.two_differ && changed[0] != chars) changed[1] = (changed[0] + chars / 2) % chars;
    // Two to four characters of two codings, one in each of as many equal
    // stretches of the line, none where a character differs.
    std::uint64_t twin_columns[4];
    int twin_count = 0;
    if (shape.mix == Mix::kTwins) {
      twin_count = 2 + static_cast<int>(random.Below(3));
      for (int t = 0; t < twin_count; ++t) {
        std::uint64_t start = chars * t / twin_count;
        std::uint64_t column = start + random.Below(chars / twin_count);
        if (column == changed[0]) column = column == start ? column + 1 : column - 1;
        twin_columns[t] = column;
      }
    }
    int next_twin = 0;
    for (std::uint64_t c = 0; c < chars && pair.written() < size; ++c) {
      bool differs = c == changed[0] || c == changed[1] || c == changed[2];
      if (differs && other_widths) {
        pair.CharOfOtherWidths(random);
      } else if (next_twin < twin_count && c == twin_columns[next_twin]) {
        ++next_twin;
        pair.CharOfTwoCodings(random, twins);
      } else {
        pair.Char(random, shape.every_char_differs || differs, shape.widths_differ);
      }
    }
    // Up to a line's width more, so that the lengths nearly always part.
    if (shape.lengths_differ) pair.CharsOfBOnly(random, random.Below(shape.max_chars));
    pair.LineEnd(shape.line_end_a, shape.line_end_b);
  }
}

// Writes whole records until File A holds `size` bytes, File B's lines
// retyped where the shape has lines differ.
void WriteRecords(PairWriter& pair, const Shape& shape, Random& random, std::uint64_t size) {
  const Records records;
  std::array<std::string, Records::kLines> lines;
  std::string retyped;
  for (std::uint64_t number = 0; pair.written() < size; ++number) {
    records.Make(random, number, lines);
    for (const std::string& line : lines) {
      bool retype = random.Below(1000) < shape.differing_per_mille;
      if (retype) {
        retyped.clear();
        records.Retype(line, retyped);
      }
      pair.Line(line, retype ? retyped : line, shape.line_end_a, shape.line_end_b);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Shape* shape = argc >= 5 ? FindShape(argv[4]) : nullptr;
  if (!shape) {
    std::fputs("usage: verify_bench_data FILE_A FILE_B MEGABYTES SHAPE [RANDOM_START]\nshapes:",
               stderr);
    for (const Shape& known : kShapes) std::fprintf(stderr, " %s", known.name);
    std::fputs("\n", stderr);
    return 1;
  }
  std::FILE* a = std::fopen(argv[1], "wb");
  std::FILE* b = std::fopen(argv[2], "wb");
  if (!a || !b) {
    std::perror("cannot create the files");
    return 1;
  }
  const std::uint64_t size = std::strtoull(argv[3], nullptr, 10) << 20;
  Random random{argc > 5 ? std::strtoull(argv[5], nullptr, 10) | 1 : 88172645463325252ull};
  PairWriter pair(a, b, shape->other_width_every, shape->mix == Mix::kHalfwidthKana);
  try {
    if (shape->mix == Mix::kRecords) {
      WriteRecords(pair, *shape, random, size);
    } else {
      const std::vector<Twin> twins = shape->mix == Mix::kTwins ? FindTwins() : std::vector<Twin>{};
      if (shape->mix == Mix::kTwins && twins.empty()) {
        std::fputs("the code page's table has no characters of two codings\n", stderr);
        return 1;
      }
      WriteLines(pair, *shape, random, size, twins);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cannot make the pair: %s\n", error.what());
    return 1;
  }
  pair.Flush();
  if (std::fclose(a) != 0 || std::fclose(b) != 0) {
    std::perror("cannot write the files");
    return 1;
  }
  return 0;
}
