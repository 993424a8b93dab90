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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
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

// Appends a character of the other width than the one at `at`: a
// half-width katakana (A1..DF) for one of two bytes, a kanji for one of one.
void AppendOtherWidth(std::string& out, const std::string& of, std::size_t at, Random& random) {
  if (static_cast<unsigned char>(of[at]) >= 0x81) {
    out += static_cast<char>(0xA1 + random.Below(0xDF - 0xA1 + 1));
  } else {
    out += static_cast<char>(0x89 + random.Below(0x97 - 0x89 + 1));
    out += static_cast<char>(0x40 + random.Below(0x7E - 0x40 + 1));
  }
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
  PairWriter(std::FILE* a, std::FILE* b, unsigned other_width_every)
      : a_(a), b_(b), other_width_every_(other_width_every) {}

  // Appends one character to both files, changed in File B if `differs`:
  // to another of its width, or with `any_width` to another of either; and
  // every `other_width_every` characters to one of the other width.
  void Char(Random& random, bool differs, bool any_width) {
    std::size_t at = a_bytes_.size();
    AppendChar(a_bytes_, random);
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
    written_ += a_bytes_.size() - at;
    if (a_bytes_.size() >= kChunk) Flush();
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
  static constexpr std::size_t kChunk = 1u << 20;
  std::FILE* a_;
  std::FILE* b_;
  unsigned other_width_every_;
  std::uint64_t chars_ = 0;
  std::string a_bytes_, b_bytes_;
  std::uint64_t written_ = 0;
};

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
  PairWriter pair(a, b, shape->other_width_every);
  int skipping = 0;  // lines of a record File B lacks still to write
  while (pair.written() < size) {
    std::uint64_t chars =
        shape->max_chars == 0
            ? UINT64_MAX
            : shape->min_chars + random.Below(shape->max_chars - shape->min_chars + 1);
    if (skipping == 0 && random.Below(1000000) < shape->skipped_per_million) skipping = 4;
    if (skipping > 0) {
      --skipping;
      pair.LineOfAOnly(random, chars, shape->line_end_a);
      continue;
    }
    bool line_differs = random.Below(1000) < shape->differing_per_mille;
    // Slips of any width in up to three characters where widths differ;
    // otherwise one character of its own width, or two where the shape says.
    std::uint64_t changed[3] = {chars, chars, chars};
    for (int slip = 0; line_differs && chars != UINT64_MAX &&
                       slip < (shape->widths_differ ? 1 + static_cast<int>(random.Below(3)) : 1);
         ++slip) {
      changed[slip] = random.Below(chars);
    }
    if (shape->two_differ && changed[0] != chars) changed[1] = (changed[0] + chars / 2) % chars;
    for (std::uint64_t c = 0; c < chars && pair.written() < size; ++c) {
      bool differs = c == changed[0] || c == changed[1] || c == changed[2];
      pair.Char(random, shape->every_char_differs || differs, shape->widths_differ);
    }
    // Up to a line's width more, so that the lengths nearly always part.
    if (shape->lengths_differ) pair.CharsOfBOnly(random, random.Below(shape->max_chars));
    pair.LineEnd(shape->line_end_a, shape->line_end_b);
  }
  pair.Flush();
  if (std::fclose(a) != 0 || std::fclose(b) != 0) {
    std::perror("cannot write the files");
    return 1;
  }
  return 0;
}
