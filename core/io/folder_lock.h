// One run at a time writes a folder's marked copy: an advisory lock on the
// folder itself, which every run of the program takes before it counts the
// lines and holds until it ends. Without it, two runs on one File A would
// each replace the other's result, or, where the old file is written over
// in place, mix both.
#pragma once

#include <string>

#include "core/io/io.h"

namespace verify {

class FolderLock {
 public:
  explicit FolderLock(Io& io) : io_(io) {}
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Lets go of a lock held before and takes the one of `folder`, without
  // waiting. 0 when taken, or where the folder cannot be locked at all;
  // EWOULDBLOCK when another run holds it; otherwise the errno that stood in
  // the way (too many open files, say).
  int Take(const std::string& folder);
  void Release() noexcept;

 private:
  Io& io_;
  int fd_ = -1;
};

}  // namespace verify
