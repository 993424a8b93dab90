// Random pairs of code page 932 files of awkward pieces, for checking one
// way of comparing against another.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace verify::testing {

// Random text of awkward pieces: two codings of one kanji, undecodable and
// unassigned bytes, lead bytes without a trail, every kind of line end.
class PairMaker {
 public:
  explicit PairMaker(unsigned start) : random_(start) {}

  // `changed`: the share of lines that File B may have otherwise.
  std::pair<std::string, std::string> Make(std::size_t lines, std::size_t max_chars,
                                           double changed = 0.1) {
    std::string a, b;
    for (std::size_t i = 0; i < lines; ++i) {
      bool mutate = Chance(changed);
      std::size_t length = Pick(max_chars + 1);
      for (std::size_t c = 0; c < length; ++c) {
        std::string piece = Piece();
        a += piece;
        b += mutate && Chance(0.2) ? Piece() : piece;
      }
      if (mutate && Chance(0.1)) b += Piece();  // a line of another length
      std::string end = LineEnd();
      AddLineEnd(a, end);
      AddLineEnd(b, mutate && Chance(0.3) ? LineEnd() : end);
    }
    if (Chance(0.5) && !a.empty()) {  // a last line without a line end
      a += "tail";
      b += "tail";
    }
    return {a, b};
  }

 private:
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  std::string Piece() {
    static constexpr std::string_view kPieces[] = {
        "a",    "b",    "A",    "\\",       "~",    "\x82\xa0", "\x82\xa2", "\xed\x40", "\xfa\x5c",
        "\x80", "\xa0", "\xff", "\x85\x40", "\x81", "\xb1",     {"\0", 1},  "\x1a"};
    return std::string(kPieces[Pick(std::size(kPieces))]);
  }
  // A CR then an empty line ended by LF would read as one CR LF, and the
  // two files would differ in line count.
  static void AddLineEnd(std::string& text, const std::string& end) {
    text += text.ends_with('\r') && end == "\n" ? "\r\n" : end;
  }
  std::string LineEnd() {
    static const char* kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    return kEnds[Pick(std::size(kEnds))];
  }

  std::mt19937 random_;
};

}  // namespace verify::testing
