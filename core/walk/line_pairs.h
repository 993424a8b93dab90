// The one walk over File A and File B in step that the column-count check,
// the data comparison and the logs share. Where the raw bytes agree they are
// passed on whole, line ends included, without decoding; only where they
// differ is the walk taken character by character. Line ends are not
// content: CR LF, CR and LF end a line alike.
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/io/file_error.h"
#include "core/io/input_file.h"
#include "core/kernels/char_count.h"
#include "core/kernels/line_ends.h"
#include "core/text/positions.h"
#include "core/walk/differing_bytes.h"
#include "core/walk/line_pair_visitor.h"
#include "core/walk/line_reader.h"
#include "core/walk/pacer.h"

namespace verify {

namespace line_pairs {

// Less than this in a window and it is topped up before comparing.
inline constexpr std::size_t kMinWindow = 64u << 10;

// The offset of the first byte where `a` and `b` differ, or `size`.
std::size_t FirstDifference(const char* a, const char* b, std::size_t size);

// The end of the part of `bytes[0, end)` that is certain to be equal in both
// files whatever follows `end`: not inside a character whose trail byte may
// differ, and not after a CR that an LF may follow in one file only.
std::size_t SafeEnd(std::string_view bytes, std::size_t end);

// The length of the line end at `bytes[at]`: 2 for CR LF, else 1.
inline std::size_t LineEndSize(std::string_view bytes, std::size_t at) {
  return bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
}

template <LinePairVisitor Visitor>
class Walk {
 public:
  // Without a pacer for a part of the files that the caller paces.
  Walk(InputWindow& a, InputWindow& b, Visitor& visitor, Pacer* pacer)
      : a_(a), b_(b), visitor_(visitor), pacer_(pacer) {}

  void Run() {
    for (;;) {
      if (pacer_) pacer_->Step(a_.consumed());
      if constexpr (requires { visitor_.Settled(); }) {
        if (visitor_.Settled()) return ReadThroughCountingLines();
      }
      std::size_t size_a = a_.Fill(kMinWindow);
      std::size_t size_b = b_.Fill(kMinWindow);
      if (at_line_start_ && size_a == 0) return;  // File B's further lines are not read
      if (at_line_start_ && size_b == 0) {
        throw FileError(FileError::Kind::Changed, b_.role(), b_.path());
      }
      if (size_a > 0 && size_b > 0 && PassEqualBytes()) continue;
      StepAtDifference();
    }
  }

 private:
  using Next = NextInWindow;

  // Reads the rest of both files without pairing their lines, only counting
  // them: File B is to have a line for each of File A's, and no more, as
  // the line counts found. Both stand in the same pair of lines.
  void ReadThroughCountingLines() {
    LineCounter lines_a(!at_line_start_), lines_b(!at_line_start_);
    for (bool more_a = true, more_b = true; more_a || more_b;) {
      if (pacer_) pacer_->Step(a_.consumed());
      more_a = more_a && lines_a.CountBlock(a_);
      more_b = more_b && lines_b.CountBlock(b_);
    }
    if (lines_a.lines() != lines_b.lines()) {
      throw FileError(FileError::Kind::Changed, b_.role(), b_.path());
    }
  }

  // Passes on the bytes that agree from here, and line ends of different
  // kinds, which are not content, as File A's; false when there are none,
  // because the files differ here or one of them ends (a window that does not
  // reach its file's end holds kMinWindow bytes, more than SafeEnd takes back).
  bool PassEqualBytes() {
    std::string_view window_a = a_.Window();
    std::string_view window_b = b_.Window();
    bool whole_a = a_.WindowReachesEnd();
    bool whole_b = b_.WindowReachesEnd();
    std::size_t at_a = 0, at_b = 0, agree = 0;
    for (;;) {
      agree = FirstDifference(window_a.data() + at_a, window_b.data() + at_b,
                              std::min(window_a.size() - at_a, window_b.size() - at_b));
      at_a += agree;
      at_b += agree;
      // A CR that both have starts a line end that only one has an LF in.
      std::size_t back = agree > 0 && window_a[at_a - 1] == '\r' ? 1 : 0;
      std::size_t after_a = AfterLineEnd(window_a, whole_a, at_a - back);
      std::size_t after_b = AfterLineEnd(window_b, whole_b, at_b - back);
      if (after_a == 0 || after_b == 0) break;
      std::size_t end_a = after_a - (at_a - back), end_b = after_b - (at_b - back);
      at_a = after_a;
      at_b = after_b;
      if (end_a != end_b) PassLinesSameButForLineEnds(window_a, window_b, end_a == 2, at_a, at_b);
    }
    bool a_ends = at_a == window_a.size() && whole_a;
    bool b_ends = at_b == window_b.size() && whole_b;
    // Just after line ends that differ, what follows cannot join them.
    std::size_t end = (a_ends && b_ends) || agree == 0 ? at_a : SafeEnd(window_a, at_a);
    if (end == 0) return false;
    PassEqual(window_a.substr(0, end));
    a_.Consume(end);
    b_.Consume(at_b - (at_a - end));
    return true;
  }

  // After a CR LF in one file where the other has LF or CR, passes the whole
  // lines after it that are the same but for more such line ends, from
  // `at_a` and `at_b`, just after those line ends, many at once.
  static void PassLinesSameButForLineEnds(std::string_view window_a, std::string_view window_b,
                                          bool crlf_in_a, std::size_t& at_a, std::size_t& at_b) {
    const auto* a = reinterpret_cast<const unsigned char*>(window_a.data()) + at_a;
    const auto* b = reinterpret_cast<const unsigned char*>(window_b.data()) + at_b;
    std::size_t size_a = window_a.size() - at_a, size_b = window_b.size() - at_b;
    if (crlf_in_a) {
      SameButForLineEnds lines = LinesSameButForLineEnds(a, size_a, b, size_b, b[-1]);
      at_a += lines.crlf;
      at_b += lines.other;
    } else {
      SameButForLineEnds lines = LinesSameButForLineEnds(b, size_b, a, size_a, a[-1]);
      at_a += lines.other;
      at_b += lines.crlf;
    }
  }

  // The offset just after the line end at `window[at]`; 0 when there is none
  // there, or when a CR last in a window that does not reach its file's end
  // leaves its length open.
  static std::size_t AfterLineEnd(std::string_view window, bool whole, std::size_t at) {
    if (at == window.size() || (window[at] != '\r' && window[at] != '\n')) return 0;
    if (window[at] == '\n') return at + 1;
    if (at + 1 == window.size()) return whole ? at + 1 : 0;
    return at + (window[at + 1] == '\n' ? 2 : 1);
  }

  void PassEqual(std::string_view bytes) {
    if (touched_) {
      // The first line end closes the pair that differed.
      const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
      std::size_t stop = FindLineEnd(data, bytes.size());
      if (stop == bytes.size()) {
        visitor_.Equal(EqualStretch(bytes));
        return;
      }
      if (stop > 0) visitor_.Equal(EqualStretch(bytes.substr(0, stop)));
      bytes.remove_prefix(stop + LineEndSize(bytes, stop));
      EndPair();
      if (bytes.empty()) return;
    }
    visitor_.Equal(EqualStretch(bytes));
    at_line_start_ = bytes.back() == '\r' || bytes.back() == '\n';
  }

  // Both files stand at a character boundary where they differ, or where
  // one of them ends.
  void StepAtDifference() {
    cp932::Char char_a, char_b;
    Next next_a = Peek(a_, char_a);
    Next next_b = Peek(b_, char_b);
    if (next_a != Next::Char && next_b != Next::Char) {
      ConsumeLineEnd(a_);
      ConsumeLineEnd(b_);
      if (!at_line_start_ || next_a == Next::LineEnd || next_b == Next::LineEnd) EndPair();
      at_line_start_ = true;
      return;
    }
    NoteDifference();
    if (next_a == Next::Char && next_b == Next::Char) {
      if (PassAlike()) return;
      // Where the layouts part, lengths alone need no steps: the rests of the
      // two lines are counted instead.
      if constexpr (Visitor::kLengthsOnly) {
        CompareRestsOfLines();
        return;
      } else if (PassPaired()) {
        return;
      }
      // Near a window's end: a few steps, until the windows are topped up.
      PassFewDifferingChars();
    } else if (next_b == Next::Char) {  // File A's line has ended first
      visitor_.LengthsDiffer();
      SkipToLineEnd(b_);
    } else if constexpr (Visitor::kLengthsOnly) {
      visitor_.LengthsDiffer();
      SkipToLineEnd(a_);
    } else {  // every further character of File A's line differs
      visitor_.Chars(char_a, cp932::Char{});
      a_.Consume(char_a.size);
    }
  }

  // Compares the lengths of the rests of both lines and passes them up to
  // their line ends. A line that goes on past its window is counted a
  // window at a time, in step with the other file's, however long it is:
  // never from its start again. Goes on with the next pair of lines while
  // it begins with bytes that differ, as where File B is another file,
  // without a round through the walk for each line.
  void CompareRestsOfLines() {
    for (;;) {
      Column a_less_b = 0;  // characters in File A's rest less those in File B's
      std::optional<std::size_t> end_a, end_b;  // the line ends in the windows, once reached
      for (;;) {
        if (!end_a) end_a = CountToLineEnd(a_, a_less_b, 1);
        if (!end_b) end_b = CountToLineEnd(b_, a_less_b, -1);
        if (end_a && end_b) break;
        if (pacer_) pacer_->Step(a_.consumed());
      }
      if (a_less_b != 0) visitor_.LengthsDiffer();
      bool goes_on = EndPairBeforeDifference(*end_a, *end_b);
      a_.Consume(*end_a);
      b_.Consume(*end_b);
      if (!goes_on) return;
    }
  }

  // Adds `sign` times the characters of `file`'s window up to its line end
  // to `count`, and returns where the line end is; where the window holds
  // none, consumes the whole characters counted and tops the window up.
  static std::optional<std::size_t> CountToLineEnd(InputWindow& file, Column& count, int sign) {
    std::string_view window = file.Window();
    // A last byte may lead a character that goes on past the window.
    std::size_t whole = file.WindowReachesEnd() ? window.size() : SafeEnd(window, window.size());
    cp932::LineRest rest = cp932::CountCharsToLineEnd(window.substr(0, whole));
    count += sign * static_cast<Column>(rest.chars);
    if (rest.end < whole || file.WindowReachesEnd()) return rest.end;
    file.Consume(rest.end);
    file.Fill(kMinWindow);
    return std::nullopt;
  }

  // Where both files stand at a line end, at `at_a` and `at_b` of their
  // windows and whole there, and the next line pair begins with bytes that
  // differ: ends this pair, moves both past their line ends and returns true.
  bool EndPairBeforeDifference(std::size_t& at_a, std::size_t& at_b) {
    std::string_view window_a = a_.Window();
    std::string_view window_b = b_.Window();
    std::size_t after_a = AfterLineEnd(window_a, false, at_a);
    std::size_t after_b = AfterLineEnd(window_b, false, at_b);
    if (after_a == 0 || after_b == 0 || after_a == window_a.size() || after_b == window_b.size()) {
      return false;
    }
    auto next_a = static_cast<unsigned char>(window_a[after_a]);
    auto next_b = static_cast<unsigned char>(window_b[after_b]);
    if (next_a == next_b || IsLineEndByte(next_a) || IsLineEndByte(next_b)) return false;
    EndPair();
    NoteDifference();
    at_a = after_a;
    at_b = after_b;
    return true;
  }

  // Passes on a few characters pair by pair from a pair that differs, while
  // they differ and neither line ends.
  void PassFewDifferingChars() {
    constexpr std::size_t kMost = 4;
    std::string_view window_a = a_.Window();
    std::string_view window_b = b_.Window();
    const auto* data_a = reinterpret_cast<const unsigned char*>(window_a.data());
    const auto* data_b = reinterpret_cast<const unsigned char*>(window_b.data());
    // A last byte may lead a character that goes on past the window.
    std::size_t limit_a = window_a.size() - (a_.WindowReachesEnd() ? 0 : 1);
    std::size_t limit_b = window_b.size() - (b_.WindowReachesEnd() ? 0 : 1);
    std::size_t at_a = 0, at_b = 0, pairs = 0;
    do {
      cp932::Char char_a = CharAt(data_a + at_a, window_a.size() - at_a);
      cp932::Char char_b = CharAt(data_b + at_b, window_b.size() - at_b);
      if (at_a > 0 && char_a.SameBytes(char_b)) break;  // for the equal bytes from here
      if constexpr (!Visitor::kLengthsOnly) visitor_.Chars(char_a, char_b);
      at_a += char_a.size;
      at_b += char_b.size;
    } while (++pairs < kMost && at_a < limit_a && at_b < limit_b && !IsLineEndByte(data_a[at_a]) &&
             !IsLineEndByte(data_b[at_b]));
    a_.Consume(at_a);
    b_.Consume(at_b);
  }

  // From a pair of characters that differ, passes on blocks laid out alike
  // in both files, line ends included; leaves where the layouts part, near a
  // window's end, or after four blocks in a row without a differing byte:
  // equal bytes pass faster whole, but leaving and coming back costs about
  // as much as four blocks, and differences a line apart (one on every
  // line) would otherwise leave at nearly every line. True when it passed
  // any. Blocks go in steps of 64 while they do not part, so that the next
  // can be read before this one is done.
  bool PassAlike() {
    const auto* data_a = reinterpret_cast<const unsigned char*>(a_.Window().data());
    const auto* data_b = reinterpret_cast<const unsigned char*>(b_.Window().data());
    // A block reads one byte past its 64.
    std::size_t room = std::min(a_.Window().size(), b_.Window().size());
    constexpr int kEqualBlocksToLeave = 4;
    constexpr std::size_t kFewestAlike = 16;
    std::size_t at = 0, first = 0;
    for (int equal_blocks = 0; room - at > 64 && equal_blocks < kEqualBlocksToLeave;) {
      AlikeBlock block(data_a + at, data_b + at, first, !Visitor::kLengthsOnly);
      // Layouts that part at once are left to the pairing of characters in
      // order, which takes the few alike too, without a round through the walk.
      if (at == 0 && block.parts() && block.size() < kFewestAlike) return false;
      PassBlock(block);
      if (block.parts()) {
        at += block.size();
        first = 0;
        break;
      }
      at += 64;
      first = block.next_first();
      equal_blocks = block.bytes_differ() || block.last_goes_on() ? 0 : equal_blocks + 1;
    }
    at += first;
    a_.Consume(at);
    b_.Consume(at);
    return at > 0;
  }

  // Passes the columns of a block between its line ends, and ends the line
  // pairs there.
  void PassBlock(const AlikeBlock& block) {
    for (const AlikeBlock::Piece& piece : block.pieces()) {
      if (piece.has_columns()) {
        if constexpr (!Visitor::kLengthsOnly) visitor_.Paired(piece.columns());
        NoteDifference();
      }
      if (piece.line_ends()) EndPair();
    }
    if (block.last_goes_on()) {
      if constexpr (!Visitor::kLengthsOnly) visitor_.Chars(block.last_a(), block.last_b());
      NoteDifference();
    }
  }

  // Where the layouts part, pairs off the characters of both lines in order,
  // 64 bytes of each file at a time, up to a line end in either or near a
  // window's end. True when it passed any.
  bool PassPaired() {
    const auto* data_a = reinterpret_cast<const unsigned char*>(a_.Window().data());
    const auto* data_b = reinterpret_cast<const unsigned char*>(b_.Window().data());
    const std::size_t room_a = a_.Window().size(), room_b = b_.Window().size();
    std::size_t at_a = 0, at_b = 0;
    // A stretch reads one byte past its 64.
    while (room_a - at_a > 64 && room_b - at_b > 64) {
      std::optional<PairedStretch> paired = PairOffInOrder(data_a + at_a, data_b + at_b);
      if (!paired) break;
      visitor_.Paired(paired->columns);
      NoteDifference();
      at_a += paired->size_a;
      at_b += paired->size_b;
      if (!paired->a_ends_line && !paired->b_ends_line) continue;
      // Where both lines end, it may go on with the next pair.
      if (!paired->a_ends_line || !paired->b_ends_line || !EndPairBeforeDifference(at_a, at_b)) {
        break;
      }
    }
    a_.Consume(at_a);
    b_.Consume(at_b);
    return at_a > 0;
  }

  // The character at `data`, without a branch on its size.
  static cp932::Char CharAt(const unsigned char* data, std::size_t available) {
    cp932::Char c;
    c.size = static_cast<std::uint8_t>(cp932::CharSize(data, available));
    c.bytes[0] = data[0];
    c.bytes[1] = static_cast<unsigned char>((available >= 2 ? data[1] : 0) & -(c.size - 1));
    return c;
  }

  static bool IsLineEndByte(unsigned char b) { return b == '\r' || b == '\n'; }

  // The current line pair has a place where the bytes differ.
  void NoteDifference() {
    touched_ = true;
    at_line_start_ = false;
  }

  void EndPair() {
    visitor_.LineEnd();
    touched_ = false;
    at_line_start_ = true;
  }

  InputWindow& a_;
  InputWindow& b_;
  Visitor& visitor_;
  Pacer* pacer_;
  bool at_line_start_ = true;
  bool touched_ = false;  // the current line pair has a place where the bytes differ
};

}  // namespace line_pairs

// Walks both files, which stand at the start of a line, to the end of File
// A, stepping `pacer` as it goes. Throws Changed when File B has no line
// where File A has one.
template <LinePairVisitor Visitor>
void WalkLinePairs(InputWindow& a, InputWindow& b, Visitor& visitor, Pacer& pacer) {
  line_pairs::Walk<Visitor>(a, b, visitor, &pacer).Run();
}

}  // namespace verify
