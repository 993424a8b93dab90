// The cached pages of a file about to be replaced, dropped as the new
// content is written, each range just before the same range of the new
// file: the new pages then take the memory just freed instead of other
// files', the inputs' among them. On a virtual machine that hands idle
// memory back to its host, memory left free for a moment is slow to fill
// again, and dropping the whole old file at once still left it free long
// enough now and then (docs/performance.md). An old file not yet written
// out (a run just before, without sync) is written out a little ahead of
// the new content, so that its pages are clean and can go when it arrives:
// otherwise none could, and the new file took memory long free, at several
// times the cost of the comparison.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace verify {

class ReplacedPages {
 public:
  ReplacedPages() = default;
  // Only a file of one name. Outside the Io seam, as advice that changes
  // no file and has nothing to report.
  // `name` in the folder of descriptor `folder`, never through a link.
  ReplacedPages(int folder, const std::string& name, const struct stat& target);
  ~ReplacedPages();
  ReplacedPages(ReplacedPages&& other) noexcept;
  ReplacedPages& operator=(ReplacedPages&& other) noexcept;

  // The smallest old file whose pages are dropped: a smaller one's are
  // few enough to take from the free memory at once, and writing one out
  // and dropping it cost a 1 MB pair's run a tenth of its time.
  static constexpr off_t kWorthDropping = 4 << 20;

  // How far ahead of the new content the old file is written out, where it
  // must be: as much as the comparison writes while a disk writes it out.
  static constexpr off_t kWrittenOutAhead = 32 << 20;

  // Drops the old file's pages of the `size` bytes from `offset`, the next
  // range of the new file, which is written in order.
  void Drop(off_t offset, std::size_t size);

 private:
  int fd_ = -1;
  bool to_write_out_ = false;  // some of its pages were dirty when it was opened
  off_t written_out_to_ = 0;   // writing out started up to here
};

}  // namespace verify
