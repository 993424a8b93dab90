// The cached pages of a file about to be replaced, dropped as the new
// content is written, each range just before the same range of the new
// file: the new pages then take the memory just freed instead of other
// files', the inputs' among them. On a virtual machine that hands idle
// memory back to its host, memory left free for a moment is slow to fill
// again, and dropping the whole old file at once still left it free long
// enough now and then (docs/performance.md).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace verify {

class ReplacedPages {
 public:
  ReplacedPages() = default;
  // Only a file of one name whose cached pages are all written out: dropping
  // a dirty page writes it out first, for a file that is going anyway.
  // Outside the Io seam, as advice that changes no file and has nothing to
  // report.
  // `name` in the folder of descriptor `folder`, never through a link.
  ReplacedPages(int folder, const std::string& name, const struct stat& target);
  ~ReplacedPages();
  ReplacedPages(ReplacedPages&& other) noexcept;
  ReplacedPages& operator=(ReplacedPages&& other) noexcept;

  // Drops the old file's pages of the `size` bytes from `offset`.
  void Drop(off_t offset, std::size_t size) const;

 private:
  int fd_ = -1;
};

}  // namespace verify
