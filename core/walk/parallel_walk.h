// Both files walked on worker threads, a window's worth of whole lines of
// each at a time, while the calling thread reads on and takes the parts'
// results in their order.
#pragma once

#include <algorithm>
#include <concepts>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "core/io/input_file.h"
#include "core/walk/line_pair_visitor.h"
#include "core/walk/line_pairs.h"
#include "core/walk/pacer.h"
#include "core/walk/running_walk.h"

namespace verify {
namespace parallel_walk {

// The workers to start where `spare_cores` are idle (SpareCores): the
// calling thread cuts, both files are read ahead by a thread each, and it
// keeps no more than four busy. None where they would only wait for a core.
int WorkersFor(int spare_cores);

struct Cut {
  std::size_t a, b;    // the bytes of each
  std::int64_t lines;  // the line pairs
};
// As many whole lines at the start of both windows, which start a line
// pair, or none.
std::optional<Cut> CutBoth(std::string_view window_a, std::string_view window_b);

// The end of the whole lines that `bytes` starts with: just after their last
// line end, of which a CR last in the bytes is not one, since an LF may follow.
std::size_t AfterWholeLines(std::string_view bytes);

// Whether the windows, which start a line pair, differ in content often: a
// walk over them then takes long enough to be worth handing to a worker.
bool DifferOften(std::string_view window_a, std::string_view window_b);

}  // namespace parallel_walk

// What a parallel walk hands its parts to and takes them back from.
//   kMostOfFileA              bytes of File A in a part, at most
//   Result                    a part's, kept from part to part
//   Handing(result, lines)    optional: before a part of `lines` line pairs
//                             is walked, in order
//   WalkPart(a, b, result)    on a worker
//   Take(result, a, b)        in the parts' order, with the part's lines,
//                             which it may walk again
//   Equal(stretch)            whole lines the same in both, in order
//   WalkHere(a, b)            whole lines of File A and as many of File B's,
//                             in order
//   Settled()                 optional: true once the rest of the walk can
//                             change nothing the task is for; the walk then
//                             ends after the parts handed out
template <typename T>
concept ParallelTask = requires(T& task, typename T::Result& result, InputWindow& a, InputWindow& b,
                                const EqualStretch& stretch) {
  { T::kMostOfFileA } -> std::convertible_to<std::size_t>;
  T::WalkPart(a, b, result);
  task.Take(result, a, b);
  task.Equal(stretch);
  task.WalkHere(a, b);
};

template <ParallelTask Task>
class ParallelWalk final : private WalkWorkers {
  static_assert(InputFile::kReadAhead.room + InputFile::kReadAhead.size <= Task::kMostOfFileA,
                "a window read ahead fits in a part");

 public:
  // Known to `running` for as long as it exists, so that an end of the run
  // that comes meanwhile stops its workers first.
  ParallelWalk(Task& task, RunningWalk& running) : task_(task), running_(running) {
    running_.Began(*this);
  }
  // Waits for the parts being walked; the rest are dropped.
  ~ParallelWalk() {
    StopAndJoin();
    running_.Ended();
  }
  ParallelWalk(const ParallelWalk&) = delete;
  ParallelWalk& operator=(const ParallelWalk&) = delete;

  // From where both files stand, at the start of a line pair, walks whole
  // lines while the windows of both hold some, stepping `pacer` as it goes.
  // Leaves both files at the start of the first line pair not taken: where
  // a line is longer than a window, at a last line without a line end, at
  // the end, or where the task is settled. Throws what reading, the task or
  // a part's walk threw.
  void Run(InputFile& a, InputFile& b, Pacer& pacer) {
    path_a_ = a.path();
    path_b_ = b.path();
    role_a_ = a.role();
    role_b_ = b.role();
    for (;;) {
      pacer.Step(a.consumed());
      if constexpr (requires { task_.Settled(); }) {
        if (task_.Settled()) break;
      }
      while (handed_parts_ > taken_parts_ &&
             (handed_parts_ - taken_parts_ == parts_.size() || OldestDone())) {
        TakeOldest();
      }
      std::size_t size_a = std::min(a.Fill(InputFile::kBlockSize), Task::kMostOfFileA);
      b.Fill(InputFile::kBlockSize);
      std::string_view window_a = a.Window().substr(0, size_a);
      std::string_view window_b = b.Window();
      // Bytes equal in both up to an LF hold as many lines in each; passed
      // on here at once, and the windows stay where the cache has them.
      if (std::size_t lines = AfterLast(reinterpret_cast<const unsigned char*>(window_a.data()),
                                        window_a.size(), '\n');
          lines > 0 && window_a.compare(0, lines, window_b, 0, lines) == 0) {
        TakeAll();
        task_.Equal(EqualStretch(window_a.substr(0, lines)));
        a.Consume(lines);
        b.Consume(lines);
        continue;
      }
      // Few differences pass about as fast here as they are handed out:
      // counting File B's lines, and waking a worker through the kernel,
      // which is slow on some machines. With no part out, the rest of both
      // files in their windows (a small pair) would be a part or two, walked
      // by workers while this thread waits for them: walked here, and no
      // thread is started.
      const bool only_parts = handed_parts_ == 0 && a.ReadAsFarAsOpened() && b.ReadAsFarAsOpened();
      if (only_parts || !parallel_walk::DifferOften(window_a, window_b) || !HaveWorkers()) {
        std::size_t whole_lines = parallel_walk::AfterWholeLines(window_a);
        if (whole_lines == 0) break;
        TakeAll();
        InputChunk lines_a(a.path(), a.role(),
                           reinterpret_cast<const unsigned char*>(window_a.data()), whole_lines);
        // File B as it is: the walk ends with File A's lines, File B just
        // after the ones paired with them.
        task_.WalkHere(lines_a, b);
        a.Consume(whole_lines);
        continue;
      }
      std::optional<parallel_walk::Cut> cut = parallel_walk::CutBoth(window_a, window_b);
      if (!cut) break;
      Hand(a, b, *cut);
    }
    TakeAll();
  }

 private:
  struct Part {
    AlignedBuffer a = MakeAlignedBuffer(InputFile::kCapacity);
    AlignedBuffer b = MakeAlignedBuffer(InputFile::kCapacity);
    std::size_t at_a = 0, at_b = 0, size_a = 0, size_b = 0;  // the lines in each
    typename Task::Result result;
    std::exception_ptr failure;
    bool done = false;
  };

  void Hand(InputFile& a, InputFile& b, const parallel_walk::Cut& cut) {
    // The blocks move between threads from here on in any case, so the
    // files are read on ahead by threads of their own, and this thread
    // only cuts. Not before: lines passed here stay in this thread's cache
    // when it reads them itself, which measured faster for equal files.
    a.ReadAhead();
    b.ReadAhead();
    std::unique_ptr<Part>& made = parts_[handed_parts_ % parts_.size()];
    if (!made) made = std::make_unique<Part>();
    Part& part = *made;
    part.at_a = a.Give(cut.a, part.a);
    part.at_b = b.Give(cut.b, part.b);
    part.size_a = cut.a;
    part.size_b = cut.b;
    if constexpr (requires { task_.Handing(part.result, cut.lines); }) {
      task_.Handing(part.result, cut.lines);
    }
    {
      std::lock_guard lock(mutex_);
      ++handed_parts_;
    }
    handed_.notify_one();
  }

  // Starts the workers at the first part to hand out, as many as the cores
  // idle then can take; false where none can or the system gives no thread,
  // and every window is then walked here.
  bool HaveWorkers() {
    if (workers_.empty() && !without_threads_) {
      const int workers = parallel_walk::WorkersFor(running_.spare_cores());
      without_threads_ = workers == 0;
      if (without_threads_) return false;
      parts_ = std::vector<std::unique_ptr<Part>>(static_cast<std::size_t>(workers) + 2);
      try {
        while (workers_.size() + 2 < parts_.size()) workers_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        // Fewer workers, or none: slower, not wrong.
        without_threads_ = workers_.empty();
      }
    }
    return !workers_.empty();
  }

  // Takes the results of every part handed out, in order: before this
  // thread passes on lines itself.
  void TakeAll() {
    while (handed_parts_ > taken_parts_) TakeOldest();
  }

  bool OldestDone() {
    std::lock_guard lock(mutex_);
    return parts_[taken_parts_ % parts_.size()]->done;
  }

  void TakeOldest() {
    Part& part = *parts_[taken_parts_ % parts_.size()];
    {
      std::unique_lock lock(mutex_);
      walked_.wait(lock, [&] { return part.done; });
      part.done = false;
    }
    if (part.failure) std::rethrow_exception(part.failure);
    InputChunk a = ChunkA(part), b = ChunkB(part);
    task_.Take(part.result, a, b);
    ++taken_parts_;
  }

  void StopAndJoin() noexcept override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    handed_.notify_all();
    for (std::thread& worker : workers_) {
      if (worker.joinable()) worker.join();
    }
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      handed_.wait(lock, [this] { return stopping_ || started_parts_ < handed_parts_; });
      if (stopping_) return;
      Part& part = *parts_[started_parts_++ % parts_.size()];
      lock.unlock();
      WalkPart(part);
      lock.lock();
      part.done = true;
      walked_.notify_one();
    }
  }

  void WalkPart(Part& part) {
    part.failure = nullptr;
    try {
      InputChunk a = ChunkA(part), b = ChunkB(part);
      Task::WalkPart(a, b, part.result);
    } catch (...) {
      // Handed to the caller, which throws it in the part's turn.
      part.failure = std::current_exception();
    }
  }

  // The part's lines of each file.
  InputChunk ChunkA(const Part& part) const {
    return InputChunk(path_a_, role_a_, part.a.get() + part.at_a, part.size_a);
  }
  InputChunk ChunkB(const Part& part) const {
    return InputChunk(path_b_, role_b_, part.b.get() + part.at_b, part.size_b);
  }

  Task& task_;
  RunningWalk& running_;
  std::vector<std::thread> workers_;
  bool without_threads_ = false;
  // Handed out in turn, each made when first handed out: a small pair
  // needs none.
  std::vector<std::unique_ptr<Part>> parts_;
  // Of File A and File B, for what a part's walk throws; the workers' own,
  // since a run may end, closing the files, while they work.
  std::string path_a_, path_b_;
  FileRole role_a_ = FileRole::FileA, role_b_ = FileRole::FileB;

  std::mutex mutex_;
  std::condition_variable handed_;  // to the workers
  std::condition_variable walked_;  // to the caller
  std::size_t handed_parts_ = 0;    // counts parts ever handed out
  std::size_t started_parts_ = 0;   // by a worker
  std::size_t taken_parts_ = 0;     // by the caller
  bool stopping_ = false;
};

}  // namespace verify
