// An Io that passes every call to the system but can make one chosen call of
// a run fail, return short, or be interrupted, and keeps count of what it
// opened so that a leaked descriptor shows. Calls may come from several
// threads, the files' readers and writers among them; they are counted in
// the order they are made.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/pass_through_io.h"

namespace verify::testing {

class FaultyIo final : public PassThroughIo {
 public:
  enum class Fault {
    Fail,       // the call fails with an errno fitting its kind
    Short,      // a read or write moves only part of what was asked
    Interrupt,  // a read or write fails with EINTR, as a signal would make it
  };

  // Makes call number `index` (from 0, counted over every call) misbehave.
  void Arm(std::int64_t index, Fault fault) {
    armed_ = index;
    fault_ = fault;
  }

  // Every open of an unnamed file is refused, as by a file system without them.
  bool refuse_unnamed = false;

  // These three once no file is open.
  std::int64_t calls() const { return calls_; }
  // What the armed call was, e.g. "read", once it has happened.
  const std::string& hit() const { return hit_; }
  const std::set<int>& open_descriptors() const { return open_; }

  int Open(const char* path, int flags, mode_t mode) override;
  int OpenAt(int folder, const char* name, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buffer, size_t size) override;
  ssize_t Write(int fd, const void* buffer, size_t size) override;
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override;
  int Close(int fd) override;
  int Fstat(int fd, struct stat* info) override;
  int Stat(const char* path, struct stat* info) override;
  int StatAt(int folder, const char* name, struct stat* info) override;
  int AccessAt(int folder, const char* name, int mode) override;
  int Fchmod(int fd, mode_t mode) override;
  int Fchown(int fd, uid_t owner, gid_t group) override;
  int Ftruncate(int fd, off_t length) override;
  int Fallocate(int fd, int mode, off_t offset, off_t length) override;
  int Fstatvfs(int fd, struct statvfs* info) override;
  int Flock(int fd, int operation) override;
  int Linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) override;
  int Rename(int from_folder, const char* from, int to_folder, const char* to,
             unsigned flags) override;
  // UnlinkAt is never made to fail: a file whose removal fails stays, whatever the caller does.

 private:
  // Counts the call; true when it is the armed one.
  bool Hit(const char* name);
  // Records `fd`, when it is one, as open; returns it.
  int Opened(int fd);
  void Closed(int fd);

  std::mutex mutex_;
  std::int64_t calls_ = 0;
  std::int64_t armed_ = -1;
  Fault fault_ = Fault::Fail;
  std::string hit_;
  std::set<int> open_;
};

}  // namespace verify::testing
