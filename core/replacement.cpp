// How OutputFile replaces a file. The new content is written into a file
// without a name in the target's folder and named only once complete, so
// that at every moment the target's name holds a whole file, old or new,
// and a run that is killed leaves nothing behind. Where a file system cannot
// make unnamed files, a temporary name stands in, removed on every way out.
// Only where nothing new may be made or named in the folder is the old file
// written over, as a last resort.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "output_file.h"
#include "paths.h"

namespace verify {
namespace {

// The file system has no unnamed files (or too old a kernel).
bool RefusesUnnamed(int error_number) {
  return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL;
}

// The folder takes no new file or name: no permission there, or no room.
bool CannotMakeIn(int error_number) {
  return error_number == EACCES || error_number == EPERM || error_number == ENOSPC ||
         error_number == EDQUOT;
}

bool NoPermission(int error_number) { return error_number == EACCES || error_number == EPERM; }

// A name beside `target` that no file has yet; the caller creates it exclusively.
std::string TemporaryNameBeside(const std::string& target) {
  return RandomNameIn(FolderOf(target), ".tmp-");
}

// Calls `make` with fresh names beside `target` until one is not taken.
// The name made, or null with `error_number` set.
template <typename Make>
std::unique_ptr<RemovedOnExit> AtFreshName(const std::string& target, int& error_number,
                                           Make make) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto name = std::make_unique<RemovedOnExit>(TemporaryNameBeside(target));
    if (make(name->path())) return name;
    error_number = errno;
    if (error_number != EEXIST) break;
  }
  return nullptr;
}

// The file at a path, held by a descriptor so that removing its last name
// does not wait for its pages to be freed: that happens only once the last
// descriptor closes, takes as long as a good part of the comparison for a
// large marked copy, and runs then in a thread of its own. Outside the Io
// seam: without the descriptor a removal only waits as before, and a killed
// run closes it all the same.
class HeldForFreeing {
 public:
  explicit HeldForFreeing(const char* path) : fd_(::open(path, O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}
  ~HeldForFreeing() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldForFreeing(const HeldForFreeing&) = delete;
  HeldForFreeing& operator=(const HeldForFreeing&) = delete;

  // Lets go of it in a thread of its own, once its name is gone.
  void FreeElsewhere() {
    if (fd_ < 0) return;
    try {
      std::thread([fd = fd_] { ::close(fd); }).detach();
      fd_ = -1;
    } catch (const std::system_error&) {
      // No thread to be had: the destructor frees it here, as without holding it.
    }
  }

 private:
  int fd_;
};

// Closes a file let go once the content has moved elsewhere, and removes its name.
struct LetGo {
  Io& io;
  int fd;
  std::unique_ptr<RemovedOnExit> name;
  ~LetGo() {
    io.Close(fd);  // nothing of it is kept, so a failing close has nothing to report
    if (name) io.Unlink(name->path().c_str());
  }
};

}  // namespace

void OutputFile::OpenReplacement(mode_t mode) {
  struct stat target {};
  if (io_.Stat(path_.c_str(), &target) == 0) {
    // A device or a pipe is never replaced by a file of ours.
    if (!S_ISREG(target.st_mode)) throw FileError(FileError::Kind::NotRegular, role_, path_);
    replaced_ = target;
    replaced_pages_ = ReplacedPages(path_, target);
  } else if (errno != ENOENT) {
    throw FileError(FileError::Kind::Open, role_, path_, errno);
  }
  // Readable too, so that the content can still move over the old file.
  fd_ = io_.Open(OpenableFolderOf(path_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd_ >= 0) {
    way_ = Way::Unnamed;
    return;
  }
  int error_number = errno;
  if (RefusesUnnamed(error_number)) {
    OpenNamed(mode);
    if (fd_ >= 0) return;
    error_number = errno;
  }
  if (CannotMakeIn(error_number)) {
    fd_ = OpenInPlace();
    if (fd_ >= 0) {
      way_ = Way::InPlace;
      return;
    }
  }
  throw FileError(FileError::Kind::Open, role_, path_, error_number);
}

void OutputFile::OpenNamed(mode_t mode) {
  int error_number = 0;
  temporary_ = AtFreshName(path_, error_number, [&](const std::string& name) {
    fd_ = io_.Open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return fd_ >= 0;
  });
  if (temporary_) {
    way_ = Way::Named;
  } else {
    errno = error_number;
  }
}

int OutputFile::OpenInPlace() {
  if (!replaced_) return -1;
  int fd = io_.Open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) return -1;
  // Only the file found at the start, and not one with other names, which
  // writing over it would change too.
  struct stat now {};
  if (io_.Fstat(fd, &now) != 0 || now.st_dev != replaced_->st_dev ||
      now.st_ino != replaced_->st_ino || now.st_nlink != 1) {
    io_.Close(fd);
    return -1;
  }
  return fd;
}

bool OutputFile::MoveInPlace() {
  int in_place = OpenInPlace();
  if (in_place < 0) return false;
  LetGo new_file{io_, fd_, std::move(temporary_)};
  const off_t size = written_;
  // From here a failure leaves the old file written over in part: Discard empties it.
  fd_ = in_place;
  way_ = Way::InPlace;
  written_ = 0;
  // The old file is the output from here: its pages are written over, not replaced.
  replaced_pages_ = {};
  // Through a buffer of its own: the one being written out holds the bytes
  // that follow.
  AlignedBuffer moving = MakeAlignedBuffer(kBufferSize);
  for (off_t at = 0; at < size;) {
    std::size_t part = static_cast<std::size_t>(std::min<off_t>(size - at, kBufferSize));
    ssize_t got = io_.Pread(new_file.fd, moving.get(), part, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw FileError(FileError::Kind::Write, role_, path_, got < 0 ? errno : EIO);
    WriteAll(moving.get(), static_cast<std::size_t>(got));
    at += got;
  }
  return true;
}

bool OutputFile::MovedInPlaceAfter(int error_number) {
  // A disk with room for one copy but not for two. What is written so far
  // moves over the old file, into blocks that it already has, and the new
  // file's room is freed for the rest. Only while the old file is at least as
  // long, so that the move itself needs no room.
  if ((error_number != ENOSPC && error_number != EDQUOT) ||
      (way_ != Way::Unnamed && way_ != Way::Named) || !replaced_ || written_ > replaced_->st_size) {
    return false;
  }
  return MoveInPlace();
}

void OutputFile::KeepModeAndGroup() {
  // A new file keeps the mode it was made with: File A's bits under the umask.
  if (!replaced_) return;
  mode_t mode = replaced_->st_mode & 0777;
  if (io_.Fchown(fd_, static_cast<uid_t>(-1), replaced_->st_gid) != 0) {
    // Only a member may give a file to a group. Its members then lose their
    // access rather than this user's own group gaining it.
    if (errno != EPERM) throw FileError(FileError::Kind::Write, role_, path_, errno);
    mode &= ~static_cast<mode_t>(S_IRWXG);
  }
  if (io_.Fchmod(fd_, mode) != 0) throw FileError(FileError::Kind::Write, role_, path_, errno);
}

void OutputFile::Name() {
  if (way_ == Way::Unnamed && !replaced_) {
    // Linking fails where a file has the name already: nothing is replaced.
    if (LinkAs(path_) != 0) throw FileError(FileError::Kind::Write, role_, path_, errno);
    return;
  }
  int error_number = 0;
  std::unique_ptr<RemovedOnExit> beside =
      way_ == Way::Named ? std::move(temporary_) : LinkBeside(error_number);
  if (beside) {
    error_number = PutInPlace(beside->path());
    if (error_number == 0) return;
    io_.Unlink(beside->path().c_str());
  }
  // A folder that takes no new name (made read-only meanwhile, or sticky with
  // the old file another user's) may still let the old file be written over.
  if (NoPermission(error_number) && MoveInPlace()) return;
  throw FileError(FileError::Kind::Write, role_, path_, error_number);
}

int OutputFile::LinkAs(const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  if (io_.Linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return -1;
  // No /proc: the same by descriptor, which some systems allow only to the privileged.
  return io_.Linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
}

std::unique_ptr<RemovedOnExit> OutputFile::LinkBeside(int& error_number) {
  return AtFreshName(path_, error_number,
                     [&](const std::string& name) { return LinkAs(name) == 0; });
}

int OutputFile::PutInPlace(const std::string& beside) {
  const char* from = beside.c_str();
  const char* to = path_.c_str();
  if (!replaced_) {
    if (io_.Rename(from, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
  } else {
    // Exchanged, not renamed over: ext4 writes a file out at once when it is
    // renamed over another, which stalls for as long as that takes on a large
    // marked copy. The old file, now under the name beside, then goes; its
    // removal needs no permission that the exchange did not. It is held from
    // before the exchange, so that nothing comes between the two calls.
    HeldForFreeing old_file(to);
    if (io_.Rename(from, to, RENAME_EXCHANGE) == 0) {
      io_.Unlink(from);
      old_file.FreeElsewhere();
      return 0;
    }
    // ENOENT: the old file went meanwhile.
    if (errno != EINVAL && errno != ENOENT) return errno;
  }
  // A file system that can neither exchange nor refuse to replace: a plain
  // rename, as atomic, with the stall.
  return io_.Rename(from, to, 0) == 0 ? 0 : errno;
}

bool CanReplace(Io& io, const std::string& path) {
  struct stat target {};
  const bool exists = io.Stat(path.c_str(), &target) == 0;
  if (exists && !S_ISREG(target.st_mode)) return false;
  if (exists && target.st_nlink == 1 && io.Access(path.c_str(), W_OK) == 0) return true;
  // Made and closed at once: an unnamed file leaves no trace.
  const std::string folder = OpenableFolderOf(path);
  int fd = io.Open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    io.Close(fd);
  } else if (!RefusesUnnamed(errno) || io.Access(folder.c_str(), W_OK | X_OK) != 0) {
    return false;
  }
  if (!exists) return true;
  // In a sticky folder only the owners of the file or the folder may rename it.
  struct stat place {};
  if (io.Stat(folder.c_str(), &place) != 0) return false;
  const uid_t self = geteuid();
  return !(place.st_mode & S_ISVTX) || self == 0 || self == target.st_uid || self == place.st_uid;
}

}  // namespace verify
