// Which lines of a reviewed pair differ, in about one bit per line: a line's
// row in the list is its rank among the differing lines, found from counts
// kept per block of lines, and a line is read from the files by starting at
// the nearest line whose byte offsets were kept. Filled by one thread while
// the window reads it.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "core/io/file_error.h"
#include "core/text/positions.h"

namespace verify {

class DifferenceIndex {
 public:
  // Where a line begins in both files.
  struct LineStart {
    LineNumber line = 1;
    std::uint64_t offset_a = 0, offset_b = 0;
  };
  struct Progress {
    LineNumber lines = 0;        // indexed so far, from line 1
    std::int64_t differing = 0;  // of those
    bool done = false;
  };

  // The builder's: the `lines` lines from `start` on, of which those in
  // `differing` (ascending) differ. Parts come in order, without gaps.
  void AddPart(const LineStart& start, LineNumber lines, const std::vector<LineNumber>& differing);
  void Finish();
  // The walk ended on a failure, which the window reports.
  void Fail(const FileError& failure);

  Progress progress() const;
  std::optional<FileError> failure() const;
  // The line of the differing line of rank `rank` (from 0), which is indexed.
  LineNumber LineOfRank(std::int64_t rank) const;
  // How many differing lines come before `line`, among those indexed.
  std::int64_t RankOf(LineNumber line) const;
  bool Differs(LineNumber line) const;
  // The kept start at or before `line`, which is indexed.
  LineStart StartBefore(LineNumber line) const;

 private:
  static constexpr std::size_t kWordsPerBlock = 8;  // 512 lines

  bool DiffersLocked(LineNumber line) const;

  mutable std::mutex mutex_;
  std::vector<std::uint64_t> bits_;  // line n at bit (n - 1)
  std::vector<std::int64_t> ranks_;  // differing lines before each block
  std::vector<LineStart> starts_;    // one per part
  Progress progress_;
  std::optional<FileError> failure_;
};

}  // namespace verify
