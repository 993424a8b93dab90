#include "parallel_marking.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "line_pairs.h"

namespace verify {
namespace {

// The caller reads, cuts and writes, and the kernel's copying of the output
// has a thread of its own; the caller's reading keeps no more than four busy.
int WorkersHere() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 2, 1, 4);
}

}  // namespace

ParallelMarking::Part::Part()
    : a(MakeAlignedBuffer(InputFile::kCapacity)), b(MakeAlignedBuffer(InputFile::kCapacity)) {}

ParallelMarking::ParallelMarking() : parts_(static_cast<std::size_t>(WorkersHere()) + 2) {}

ParallelMarking::~ParallelMarking() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  handed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

LineNumber ParallelMarking::Mark(InputFile& a, InputFile& b, OutputFile& out, Pacer& pacer) {
  path_a_ = a.path();
  path_b_ = b.path();
  role_a_ = a.role();
  role_b_ = b.role();
  for (;;) {
    pacer.Step(a.consumed());
    while (handed_parts_ > written_parts_ &&
           (handed_parts_ - written_parts_ == parts_.size() || OldestDone())) {
      WriteOldest(out);
    }
    std::optional<Cut> cut = NextCut(a, b);
    if (!cut) break;
    if (!cut->equal) {
      Hand(a, b, *cut);
      continue;
    }
    // Marked here at once, as fast as a worker would, and the window stays
    // where the cache has it.
    while (handed_parts_ > written_parts_) WriteOldest(out);
    WriteWithCrLf(out, a.Window().substr(0, cut->a));
    a.Consume(cut->a);
    b.Consume(cut->b);
  }
  while (handed_parts_ > written_parts_) WriteOldest(out);
  return differing_lines_;
}

std::optional<ParallelMarking::Cut> ParallelMarking::NextCut(InputFile& a, InputFile& b) {
  std::size_t size_a = std::min(a.Fill(InputFile::kBlockSize), MarkedBytes::kMostOfFileA);
  std::size_t size_b = b.Fill(InputFile::kBlockSize);
  std::string_view window_a = a.Window().substr(0, size_a);
  std::string_view window_b = b.Window();
  // Bytes equal in both up to an LF hold as many lines in each.
  if (std::size_t last_lf = window_a.rfind('\n');
      last_lf != std::string_view::npos && last_lf < size_b &&
      window_a.compare(0, last_lf + 1, window_b, 0, last_lf + 1) == 0) {
    return Cut{last_lf + 1, last_lf + 1, true};
  }
  const auto* data_a = reinterpret_cast<const unsigned char*>(window_a.data());
  const auto* data_b = reinterpret_cast<const unsigned char*>(window_b.data());
  LineEndsWithin lines_a =
      CountLineEndsUpTo(data_a, size_a, std::numeric_limits<std::int64_t>::max());
  if (lines_a.count == 0) return std::nullopt;
  LineEndsWithin lines_b = CountLineEndsUpTo(data_b, size_b, lines_a.count);
  if (lines_b.count == 0) return std::nullopt;
  // As many lines of each: File B's may take more bytes than its window has.
  if (lines_b.count < lines_a.count) lines_a = CountLineEndsUpTo(data_a, size_a, lines_b.count);
  return Cut{lines_a.end, lines_b.end, false};
}

void ParallelMarking::Hand(InputFile& a, InputFile& b, const Cut& cut) {
  Part& part = parts_[handed_parts_ % parts_.size()];
  part.at_a = a.Give(cut.a, part.a);
  part.at_b = b.Give(cut.b, part.b);
  part.size_a = cut.a;
  part.size_b = cut.b;
  if (workers_.empty()) {
    for (int i = 0, count = static_cast<int>(parts_.size()) - 2; i < count; ++i) {
      workers_.emplace_back([this] { Work(); });
    }
  }
  {
    std::lock_guard lock(mutex_);
    ++handed_parts_;
  }
  handed_.notify_one();
}

bool ParallelMarking::OldestDone() {
  std::lock_guard lock(mutex_);
  return parts_[written_parts_ % parts_.size()].done;
}

void ParallelMarking::WriteOldest(OutputFile& out) {
  Part& part = parts_[written_parts_ % parts_.size()];
  {
    std::unique_lock lock(mutex_);
    marked_.wait(lock, [&] { return part.done; });
    part.done = false;
  }
  if (part.failure) std::rethrow_exception(part.failure);
  part.marked.HandTo(out);
  differing_lines_ += part.differing_lines;
  ++written_parts_;
}

void ParallelMarking::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    handed_.wait(lock, [this] { return stopping_ || taken_parts_ < handed_parts_; });
    if (stopping_) return;
    Part& part = parts_[taken_parts_++ % parts_.size()];
    lock.unlock();
    MarkPart(part);
    lock.lock();
    part.done = true;
    marked_.notify_one();
  }
}

void ParallelMarking::MarkPart(Part& part) {
  part.marked.Clear();
  part.failure = nullptr;
  try {
    InputChunk a(path_a_, role_a_, part.a.get() + part.at_a, part.size_a);
    InputChunk b(path_b_, role_b_, part.b.get() + part.at_b, part.size_b);
    MarkedCopy<MarkedBytes> marking(part.marked);
    line_pairs::Walk<MarkedCopy<MarkedBytes>>(a, b, marking, nullptr).Run();
    part.differing_lines = marking.differing_lines;
  } catch (...) {
    // Handed to the caller, which throws it in the part's turn.
    part.failure = std::current_exception();
  }
}

}  // namespace verify
