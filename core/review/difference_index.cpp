/*
 * Keeps one bit for each indexed line and, for every block of eight words, the count of differing
 * lines before it. A lookup in either direction starts from a block's count and then counts bits
 * in at most a few words. The bits, counts, starts and progress change together under one mutex,
 * so a reader sees a part wholly or not at all. Parts are added in order, then Finish or Fail
 * marks the end.
 */
#include "core/review/difference_index.h"

#include <algorithm>
#include <bit>

namespace verify {

void DifferenceIndex::AddPart(const LineStart& start, LineNumber lines,
                              const std::vector<LineNumber>& differing) {
  std::lock_guard lock(mutex_);
  starts_.push_back(start);
  const LineNumber total = progress_.lines + lines;
  // Rounds up to whole words, 65 lines taking two; the added words are zero, so lines not listed
  // count as equal.
  bits_.resize(static_cast<std::size_t>((total + 63) / 64));
  for (LineNumber line : differing) {
    bits_[static_cast<std::size_t>((line - 1) / 64)] |= std::uint64_t{1} << ((line - 1) % 64);
  }
  // Every block that now starts within the indexed lines gets its count.
  const std::size_t blocks = (bits_.size() + kWordsPerBlock - 1) / kWordsPerBlock;
  // Must follow the setting of the bits. A new block exists only once the eight words before it
  // are all there, and its count is the previous count plus their bits.
  while (ranks_.size() < blocks) {
    std::int64_t before = 0;
    if (!ranks_.empty()) {
      before = ranks_.back();
      const std::size_t from = (ranks_.size() - 1) * kWordsPerBlock;
      for (std::size_t w = from; w < from + kWordsPerBlock; ++w) before += std::popcount(bits_[w]);
    }
    ranks_.push_back(before);
  }
  progress_.lines = total;
  progress_.differing += static_cast<std::int64_t>(differing.size());
}

void DifferenceIndex::Finish() {
  std::lock_guard lock(mutex_);
  progress_.done = true;
}

void DifferenceIndex::Fail(const FileError& failure) {
  std::lock_guard lock(mutex_);
  // What was indexed before the failure stays readable.
  failure_ = failure;
  progress_.done = true;
}

DifferenceIndex::Progress DifferenceIndex::progress() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

std::optional<FileError> DifferenceIndex::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

LineNumber DifferenceIndex::LineOfRank(std::int64_t rank) const {
  std::lock_guard lock(mutex_);
  // Takes the last block whose count is not above the rank: with counts 0, 3, 3, 5, rank 3 lies in
  // block 2, past block 1, which has no differing line.
  const std::size_t block =
      static_cast<std::size_t>(std::upper_bound(ranks_.begin(), ranks_.end(), rank) -
                               ranks_.begin()) -
      1;
  std::int64_t left = rank - ranks_[block];
  for (std::size_t w = block * kWordsPerBlock; w < bits_.size(); ++w) {
    std::uint64_t word = bits_[w];
    const int count = std::popcount(word);
    // Also passes over words without bits when nothing is left to skip, so countr_zero below has a
    // bit to find.
    if (left >= count) {
      left -= count;
      continue;
    }
    for (; left > 0; --left) word &= word - 1;
    return static_cast<LineNumber>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))) + 1;
  }
  return progress_.lines + 1;  // beyond the indexed lines: not asked for by the window
}

std::int64_t DifferenceIndex::RankOf(LineNumber line) const {
  std::lock_guard lock(mutex_);
  line = std::min(line, progress_.lines + 1);
  const auto bit = static_cast<std::size_t>(line - 1);
  const std::size_t word = bit / 64;
  const std::size_t block = word / kWordsPerBlock;
  if (block >= ranks_.size()) return progress_.differing;
  std::int64_t rank = ranks_[block];
  for (std::size_t w = block * kWordsPerBlock; w < word; ++w) rank += std::popcount(bits_[w]);
  if (word < bits_.size())
    rank += std::popcount(bits_[word] & ((std::uint64_t{1} << bit % 64) - 1));
  return rank;
}

bool DifferenceIndex::Differs(LineNumber line) const {
  std::lock_guard lock(mutex_);
  return DiffersLocked(line);
}

// The caller holds the mutex, which cannot be locked again by the same thread. Lines not yet
// indexed read as not differing.
bool DifferenceIndex::DiffersLocked(LineNumber line) const {
  if (line < 1 || line > progress_.lines) return false;
  const auto bit = static_cast<std::size_t>(line - 1);
  return (bits_[bit / 64] >> (bit % 64) & 1) != 0;
}

DifferenceIndex::LineStart DifferenceIndex::StartBefore(LineNumber line) const {
  std::lock_guard lock(mutex_);
  auto after = std::upper_bound(starts_.begin(), starts_.end(), line,
                                [](LineNumber l, const LineStart& s) { return l < s.line; });
  return after == starts_.begin() ? LineStart{} : *(after - 1);
}

}  // namespace verify
