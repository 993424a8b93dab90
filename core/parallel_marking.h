// The marked copy made on worker threads, a window's worth of whole lines of
// both files at a time, while the calling thread reads on and writes the
// marked parts out in their order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "input_file.h"
#include "marked_copy.h"
#include "output_file.h"
#include "pacer.h"

namespace verify {

class ParallelMarking {
 public:
  ParallelMarking();
  ~ParallelMarking();  // waits for the parts being marked, the rest dropped
  ParallelMarking(const ParallelMarking&) = delete;
  ParallelMarking& operator=(const ParallelMarking&) = delete;

  // From where both files stand, at the start of a line pair, marks whole
  // lines into `out` while the windows of both hold some, stepping `pacer`
  // as it goes, and returns how many line pairs differ among them. Leaves
  // both files at the start of the first line pair not taken: where a line
  // is longer than a window, at a last line without a line end, or at the
  // end. Throws what reading, writing or a part's walk threw.
  LineNumber Mark(InputFile& a, InputFile& b, OutputFile& out, Pacer& pacer);

 private:
  struct Part {
    Part();
    AlignedBuffer a, b;  // whole lines, File A's and File B's as many
    std::size_t at_a = 0, at_b = 0, size_a = 0, size_b = 0;
    MarkedBytes marked;
    LineNumber differing_lines = 0;
    std::exception_ptr failure;
    bool done = false;
  };
  struct Cut {
    std::size_t a, b;
    bool equal;  // the bytes of both are the same
  };

  static std::optional<Cut> NextCut(InputFile& a, InputFile& b);
  void Hand(InputFile& a, InputFile& b, const Cut& cut);
  void WriteOldest(OutputFile& out);
  bool OldestDone();
  void Work();
  void MarkPart(Part& part);

  std::vector<std::thread> workers_;
  std::vector<Part> parts_;  // handed out in turn
  // Of File A and File B, for what a part's walk throws; the workers' own,
  // since a run may end, closing the files, while they work.
  std::string path_a_, path_b_;
  FileRole role_a_ = FileRole::FileA, role_b_ = FileRole::FileB;
  LineNumber differing_lines_ = 0;

  std::mutex mutex_;
  std::condition_variable handed_;  // to the workers
  std::condition_variable marked_;  // to the caller
  std::size_t handed_parts_ = 0;    // counts parts ever handed out
  std::size_t taken_parts_ = 0;     // by a worker
  std::size_t written_parts_ = 0;   // by the caller
  bool stopping_ = false;
};

}  // namespace verify
