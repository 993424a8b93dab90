// The one walk over File A and File B in step that the column-count check,
// the data comparison and the logs share. Where the raw bytes agree they are
// passed on whole, line ends included, without decoding; only where they
// differ is the walk taken character by character. Line ends are not
// content: CR LF, CR and LF end a line alike.
#pragma once

#include <string_view>

#include "comparison.h"
#include "line_ends.h"
#include "pacer.h"
#include "recorded_inputs.h"
#include "text_files.h"

namespace verify {

// A visitor of the walk has:
//   static constexpr bool kLengthsOnly;  // true: only the lengths of lines matter
//   void Equal(std::string_view a);      // bytes of File A that File B has too, from
//                                        // here on; they end at a character boundary
//                                        // and hold whole line ends only
//   void Chars(const cp932::Char& a, const cp932::Char& b);
//                                        // one column whose bytes differ; `b` is empty
//                                        // where File B's line has ended (never called
//                                        // when kLengthsOnly)
//   void LengthsDiffer();                // once for a pair of lines of unequal length
//                                        // (without kLengthsOnly only where File B's
//                                        // line is the longer)
//   void LineEnd();                      // a line pair ends outside the bytes of Equal
// Each line ends either within Equal or with LineEnd, so that line numbers
// can be counted from them.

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

template <typename Visitor>
class Walk {
 public:
  Walk(InputFile& a, InputFile& b, Visitor& visitor, Pacer& pacer)
      : a_(a), b_(b), visitor_(visitor), pacer_(pacer) {}

  void Run() {
    for (;;) {
      pacer_.Step(a_.consumed());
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
  using Next = InputFile::Next;

  // Passes on the bytes that agree from here; false when there are none,
  // because the files differ here or one of them ends (a window that does not
  // reach its file's end holds kMinWindow bytes, more than SafeEnd takes back).
  bool PassEqualBytes() {
    std::string_view window_a = a_.Window();
    std::string_view window_b = b_.Window();
    std::size_t agree = FirstDifference(window_a.data(), window_b.data(),
                                        std::min(window_a.size(), window_b.size()));
    bool a_ends = agree == window_a.size() && a_.WindowReachesEnd();
    bool b_ends = agree == window_b.size() && b_.WindowReachesEnd();
    std::size_t end = a_ends && b_ends ? agree : SafeEnd(window_a, agree);
    if (end == 0) return false;
    PassEqual(window_a.substr(0, end));
    a_.Consume(end);
    b_.Consume(end);
    return true;
  }

  void PassEqual(std::string_view bytes) {
    if (touched_) {
      // The first line end closes the pair that differed.
      const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
      std::size_t stop = FindLineEnd(data, bytes.size());
      if (stop == bytes.size()) {
        visitor_.Equal(bytes);
        return;
      }
      if (stop > 0) visitor_.Equal(bytes.substr(0, stop));
      bytes.remove_prefix(stop + LineEndSize(bytes, stop));
      EndPair();
      if (bytes.empty()) return;
    }
    visitor_.Equal(bytes);
    at_line_start_ = bytes.back() == '\r' || bytes.back() == '\n';
  }

  // Both files stand at a character boundary where they differ, or where
  // one of them ends.
  void StepAtDifference() {
    cp932::Char char_a, char_b;
    Next next_a = a_.Peek(char_a);
    Next next_b = b_.Peek(char_b);
    if (next_a != Next::Char && next_b != Next::Char) {
      a_.ConsumeLineEnd();
      b_.ConsumeLineEnd();
      if (!at_line_start_ || next_a == Next::LineEnd || next_b == Next::LineEnd) EndPair();
      at_line_start_ = true;
      return;
    }
    touched_ = true;
    at_line_start_ = false;
    if (next_a == Next::Char && next_b == Next::Char) {
      if constexpr (!Visitor::kLengthsOnly) visitor_.Chars(char_a, char_b);
      a_.Consume(char_a.size);
      b_.Consume(char_b.size);
    } else if (next_b == Next::Char) {  // File A's line has ended first
      visitor_.LengthsDiffer();
      b_.SkipToLineEnd();
    } else if constexpr (Visitor::kLengthsOnly) {
      visitor_.LengthsDiffer();
      a_.SkipToLineEnd();
    } else {  // every further character of File A's line differs
      visitor_.Chars(char_a, cp932::Char{});
      a_.Consume(char_a.size);
    }
  }

  void EndPair() {
    visitor_.LineEnd();
    touched_ = false;
    at_line_start_ = true;
  }

  InputFile& a_;
  InputFile& b_;
  Visitor& visitor_;
  Pacer& pacer_;
  bool at_line_start_ = true;
  bool touched_ = false;  // the current line pair has a place where the bytes differ
};

}  // namespace line_pairs

// Walks both files, which stand at the start of a line, to the end of File
// A, stepping `pacer` as it goes. Throws Changed when File B has no line
// where File A has one.
template <typename Visitor>
void WalkLinePairs(InputFile& a, InputFile& b, Visitor& visitor, Pacer& pacer) {
  line_pairs::Walk<Visitor>(a, b, visitor, pacer).Run();
}

// Opens File A and File B as files 1 and 2, walks them, checks that they
// are still as the input check found them and closes them. Throws Changed
// otherwise.
template <typename Visitor>
void WalkInputs(Comparison& run, Visitor& visitor) {
  TextFiles& files = run.files;
  OpenRecordedInputs(run);
  InputFile& a = files.Input(TextFiles::kFileA);
  Pacer pacer(run.services, a.size());
  WalkLinePairs(a, files.Input(TextFiles::kFileB), visitor, pacer);
  ExpectInputsReadAsRecorded(run);
  files.CloseFile(TextFiles::kFileA);
  files.CloseFile(TextFiles::kFileB);
}

}  // namespace verify
