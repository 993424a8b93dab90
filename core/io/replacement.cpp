// How OutputFile replaces a file. The new content is written into a file
// without a name in the target's folder and named only once complete, so
// that at every moment the target's name holds a whole file, old or new,
// and a run that is killed leaves nothing behind. Where a file system cannot
// make unnamed files, a temporary name stands in, removed on every way out.
// Only where nothing new may be made or named in the folder is the old file
// written over, as a last resort, and only the operator's own.
//
// Everything is done by name in the folder's descriptor, never through a
// link: what someone else put under the target's name (a link to another
// file, a file of their own) is replaced where the folder allows it, and is
// otherwise left alone with nothing written.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/io/output_file.h"
#include "core/io/paths.h"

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

// The file system cannot reserve room ahead.
bool CannotReserve(int error_number) {
  return error_number == EOPNOTSUPP || error_number == ENOSYS || error_number == EINVAL;
}

// Only the operator's own file, and not one with other names, which writing
// over it would change too.
bool MayWriteInPlace(const struct stat& file) {
  return S_ISREG(file.st_mode) && file.st_uid == geteuid() && file.st_nlink == 1;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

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
    if (make(NameOf(name->path()))) return name;
    error_number = errno;
    if (error_number != EEXIST) break;
  }
  return nullptr;
}

// The file at a name, held by a descriptor so that removing its last name
// does not wait for its pages to be freed: that happens only once the last
// descriptor closes, and then in a thread of the run's (BackgroundCloses).
// Outside the Io seam: without the descriptor a removal only waits as
// before, and a killed run closes it all the same.
class HeldForFreeing {
 public:
  HeldForFreeing(int folder, const char* name)
      : fd_(::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}
  ~HeldForFreeing() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldForFreeing(const HeldForFreeing&) = delete;
  HeldForFreeing& operator=(const HeldForFreeing&) = delete;

  // Lets go of it through `closes`, once its name is gone. Where no thread
  // can be had, the destructor frees it here, as without holding it.
  void FreeElsewhere(BackgroundCloses& closes) {
    if (fd_ >= 0 && closes.Close(fd_)) fd_ = -1;
  }

 private:
  int fd_;
};

// The largest replaced file whose last descriptor is closed on the run's
// own thread.
constexpr off_t kFreedHereAtMost = 4 << 20;

// Closes a file let go once the content has moved elsewhere.
struct LetGo {
  Io& io;
  int fd;
  ~LetGo() { io.Close(fd); }  // nothing of it is kept, so a failing close has nothing to report
};

// WhyCannotReplace with the folder open: 0 when it can, else the errno
// that stands in the way, ENOTSUP for a name that is no file of ours to replace.
int ObstacleIn(Io& io, int folder, const std::string& name) {
  struct stat found {};
  const bool exists = io.StatAt(folder, name.c_str(), &found) == 0;
  if (!exists && errno != ENOENT) return errno;
  // A link is replaced itself; a folder, a device or a pipe never.
  if (exists && S_ISDIR(found.st_mode)) return EISDIR;
  if (exists && !S_ISREG(found.st_mode) && !S_ISLNK(found.st_mode)) return ENOTSUP;
  if (exists && MayWriteInPlace(found) && io.AccessAt(folder, name.c_str(), W_OK) == 0) return 0;
  // Made and closed at once: an unnamed file leaves no trace.
  int fd = io.OpenAt(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    io.Close(fd);
  } else if (!RefusesUnnamed(errno)) {
    return errno;
  } else if (io.AccessAt(folder, ".", W_OK | X_OK) != 0) {
    return errno;
  }
  if (!exists) return 0;
  // In a sticky folder only the owners of the entry (the link itself, for a
  // link) or of the folder may rename it.
  struct stat place {};
  if (io.Fstat(folder, &place) != 0) return errno;
  const uid_t self = geteuid();
  const bool may_rename =
      !(place.st_mode & S_ISVTX) || self == 0 || self == found.st_uid || self == place.st_uid;
  return may_rename ? 0 : EPERM;
}

}  // namespace

void OutputFile::OpenReplacement(mode_t mode) {
  folder_ = io_.Open(OpenableFolderOf(path_).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
  if (folder_ < 0) throw FileError(FileError::Kind::Open, role_, path_, errno);
  struct stat found {};
  if (io_.StatAt(folder_, name_.c_str(), &found) == 0) {
    // A device or a pipe is never replaced by a file of ours; a link is, itself.
    if (!S_ISREG(found.st_mode) && !S_ISLNK(found.st_mode)) {
      throw FileError(FileError::Kind::NotRegular, role_, path_,
                      S_ISDIR(found.st_mode) ? EISDIR : 0);
    }
    found_ = found;
    if (S_ISREG(found.st_mode) && found.st_size >= ReplacedPages::kWorthDropping) {
      replaced_pages_ = ReplacedPages(folder_, name_, found);
    }
  } else if (errno != ENOENT) {
    throw FileError(FileError::Kind::Open, role_, path_, errno);
  }
  // Readable too, so that the content can still move over the old file.
  fd_ = io_.OpenAt(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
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
    fd_ = io_.OpenAt(folder_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return fd_ >= 0;
  });
  if (temporary_) {
    way_ = Way::Named;
  } else {
    errno = error_number;
  }
}

int OutputFile::OpenInPlace() {
  if (!found_ || !MayWriteInPlace(*found_)) return -1;
  int fd = io_.OpenAt(folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) return -1;
  // Only the file found at the start, still the operator's own of one name,
  // and from its first byte no more readable than the inputs.
  struct stat now {};
  const mode_t mode = KeptMode(*found_);
  if (io_.Fstat(fd, &now) != 0 || !SameFile(now, *found_) || !MayWriteInPlace(now) ||
      ((now.st_mode & 07777) != mode && io_.Fchmod(fd, mode) != 0)) {
    io_.Close(fd);
    return -1;
  }
  return fd;
}

void OutputFile::ReserveRoom(off_t size) {
  const int error_number = Reserve(fd_, size, way_ == Way::InPlace ? found_->st_size : 0);
  if (error_number != 0) throw FileError(FileError::Kind::Write, role_, path_, error_number);
  reserved_ = std::max(reserved_, size);
}

int OutputFile::Reserve(int fd, off_t size, off_t has) {
  if (size <= has) return 0;
  // Beyond the end, which stays where it is: the file's size is always what
  // is written.
  int result;
  do {
    result = io_.Fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  if (!CannotReserve(errno)) return errno;
  // A file system that cannot reserve: at least the room free now. One that
  // reports no size at all tells nothing, and the writing finds out.
  struct statvfs space {};
  if (io_.Fstatvfs(fd, &space) != 0) return errno;
  const auto free_bytes = static_cast<unsigned long long>(space.f_bavail) * space.f_frsize;
  if (space.f_blocks == 0 || free_bytes >= static_cast<unsigned long long>(size - has)) return 0;
  return ENOSPC;
}

bool OutputFile::MoveInPlace() {
  int in_place = OpenInPlace();
  if (in_place < 0) return false;
  // A move that might not fit never begins: until it does, the old file is whole.
  if (int error_number = Reserve(in_place, written_, found_->st_size); error_number != 0) {
    io_.Close(in_place);
    throw FileError(FileError::Kind::Write, role_, path_, error_number);
  }
  LetGo new_file{io_, fd_};
  const off_t size = written_;
  // From here a failure leaves the old file written over in part: Discard empties it.
  fd_ = in_place;
  way_ = Way::InPlace;
  written_ = 0;
  reserved_ = size;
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

mode_t OutputFile::KeptMode(const struct stat& old) const {
  // Whoever made the old file, it gives no reader the inputs do not have.
  return old.st_mode & permitted_ & 0777;
}

void OutputFile::KeepModeAndGroup() {
  // A new file keeps the mode it was made with: File A's bits under the
  // umask. So does one that replaces a link, which has no mode of its own.
  if (!found_ || !S_ISREG(found_->st_mode)) return;
  mode_t mode = KeptMode(*found_);
  if (io_.Fchown(fd_, static_cast<uid_t>(-1), found_->st_gid) != 0) {
    // Only a member may give a file to a group. Its members then lose their
    // access rather than this user's own group gaining it.
    if (errno != EPERM) throw FileError(FileError::Kind::Write, role_, path_, errno);
    mode &= ~static_cast<mode_t>(S_IRWXG);
  }
  if (io_.Fchmod(fd_, mode) != 0) throw FileError(FileError::Kind::Write, role_, path_, errno);
}

void OutputFile::Name() {
  if (way_ == Way::Unnamed && !found_) {
    if (LinkAs(name_) == 0) return;
    // A name that appeared meanwhile is replaced as one there from the start.
    if (errno != EEXIST) throw FileError(FileError::Kind::Write, role_, path_, errno);
  }
  int error_number = 0;
  std::unique_ptr<RemovedOnExit> beside =
      way_ == Way::Named ? std::move(temporary_) : LinkBeside(error_number);
  if (beside) {
    const std::string beside_name = NameOf(beside->path());
    error_number = PutInPlace(beside_name);
    if (error_number == 0) return;
    io_.UnlinkAt(folder_, beside_name.c_str());
  }
  // A folder that takes no new name (made read-only meanwhile) may still let
  // the operator's own old file be written over.
  if (NoPermission(error_number) && MoveInPlace()) return;
  throw FileError(FileError::Kind::Write, role_, path_, error_number);
}

int OutputFile::LinkAs(const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  if (io_.Linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return -1;
  // No /proc: the same by descriptor, which some systems allow only to the privileged.
  return io_.Linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH);
}

std::unique_ptr<RemovedOnExit> OutputFile::LinkBeside(int& error_number) {
  return AtFreshName(path_, error_number,
                     [&](const std::string& name) { return LinkAs(name) == 0; });
}

int OutputFile::PutInPlace(const std::string& beside) {
  const char* from = beside.c_str();
  const char* to = name_.c_str();
  bool taken = found_.has_value();
  if (!taken) {
    if (io_.Rename(folder_, from, folder_, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != EEXIST) return errno;
    taken = errno == EEXIST;  // appeared meanwhile
  }
  if (taken) {
    // Exchanged, not renamed over: ext4 writes a file out at once when it is
    // renamed over another, which stalls for as long as that takes on a large
    // marked copy. The old file (or link), now under the name beside, then
    // goes; its removal needs no permission that the exchange did not. It is
    // held from before the exchange, so that nothing comes between the two calls.
    HeldForFreeing old_file(folder_, to);
    if (io_.Rename(folder_, from, folder_, to, RENAME_EXCHANGE) == 0) {
      io_.UnlinkAt(folder_, from);
      // A small file's pages are freed here in less time than a thread
      // takes to start, and the run would wait for that thread at its end.
      if (found_->st_size > kFreedHereAtMost) old_file.FreeElsewhere(closes_);
      return 0;
    }
    // ENOENT: the old file went meanwhile.
    if (errno != EINVAL && errno != ENOENT) return errno;
  }
  // A file system that can neither exchange nor refuse to replace: a plain
  // rename, as atomic, with the stall. It too replaces a link, not its target.
  return io_.Rename(folder_, from, folder_, to, 0) == 0 ? 0 : errno;
}

std::optional<FileError> WhyCannotReplace(Io& io, const std::string& path, FileRole role) {
  const int folder = io.Open(OpenableFolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
  if (folder < 0) return FileError(FileError::Kind::Open, role, path, errno);
  const int obstacle = ObstacleIn(io, folder, NameOf(path));
  io.Close(folder);
  if (obstacle == 0) return std::nullopt;
  const bool not_regular = obstacle == EISDIR || obstacle == ENOTSUP;
  return FileError(not_regular ? FileError::Kind::NotRegular : FileError::Kind::Open, role, path,
                   obstacle == ENOTSUP ? 0 : obstacle);
}

}  // namespace verify
