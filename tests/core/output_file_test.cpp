#include "core/io/output_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/replaced_pages.h"
#include "tests/support/pass_through_io.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::ReadFile;
using testing::TempFolder;

// The system, but for a disk that cannot reserve room or has little of it.
class SmallDiskIo final : public testing::PassThroughIo {
 public:
  int fallocate_error = 0;  // 0: as the system does it
  unsigned long free_bytes = 1ul << 40;

  int Fallocate(int fd, int mode, off_t offset, off_t length) override {
    if (fallocate_error == 0) return PassThroughIo::Fallocate(fd, mode, offset, length);
    errno = fallocate_error;
    return -1;
  }
  int Fstatvfs(int fd, struct statvfs* info) override {
    if (PassThroughIo::Fstatvfs(fd, info) != 0) return -1;
    info->f_bavail = free_bytes / info->f_frsize;
    return 0;
  }
};

// The room for a marked copy is reserved before anything is written, where
// the file system can reserve it and otherwise as its free space stands; a
// disk without it fails there, with the disk's own reason and the old file
// whole. What was reserved and not written is given back.
TEST(OutputFile, RoomIsReservedAheadAndWhatIsLeftOfItGivenBack) {
  TempFolder folder;
  const std::string older = "older result\r\n";
  const struct {
    const char* name;
    int fallocate_error;
    unsigned long free_bytes;
    bool fits;
  } cases[] = {
      {"reserved", 0, 1ul << 40, true},
      {"no room to reserve", ENOSPC, 1ul << 40, false},
      {"over the quota", EDQUOT, 1ul << 40, false},
      {"cannot reserve, room free", EOPNOTSUPP, 64u << 20, true},
      {"cannot reserve, too little free", EOPNOTSUPP, 1u << 20, false},
  };
  constexpr off_t kRoom = 32u << 20;
  const std::string content(3u << 20, 'y');
  for (const auto& disk : cases) {
    SCOPED_TRACE(disk.name);
    const std::string target = folder.Write("cmp_out.txt", older);
    SmallDiskIo io;
    io.fallocate_error = disk.fallocate_error;
    io.free_bytes = disk.free_bytes;
    BackgroundCloses closes;
    OutputFile replacement(io, target, FileRole::MarkedCopy, 0600, closes);
    if (!disk.fits) {
      try {
        replacement.ReserveRoom(kRoom);
        ADD_FAILURE() << "reserved";
      } catch (const FileError& failure) {
        EXPECT_EQ(failure.kind(), FileError::Kind::Write);
        const int reason = disk.fallocate_error == EDQUOT ? EDQUOT : ENOSPC;
        EXPECT_THAT(failure.what(), ::testing::HasSubstr(std::strerror(reason)));
      }
      replacement.Discard();
      EXPECT_EQ(ReadFile(target), older);
      EXPECT_THAT(folder.Entries(), ::testing::ElementsAre("cmp_out.txt"));
      continue;
    }
    replacement.ReserveRoom(kRoom);
    replacement.Write(content);
    replacement.Close();
    EXPECT_EQ(ReadFile(target), content);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_LT(info.st_blocks * 512, 2 * static_cast<off_t>(content.size())) << "kept the rest";
  }
}

// Large pieces of a file reserved to fit one buffer are written from where
// they lie, the small ones through the buffer, and the file holds them all
// in their order: also once it outgrows the reservation and the buffer, and
// a writer of its own takes the buffers.
TEST(OutputFile, PiecesLargeAndSmallAreWrittenInTheirOrder) {
  TempFolder folder;
  const std::string large(OutputFile::kWrittenAsTheyLie + 7, 'L');
  const std::string many_small(OutputFile::kBufferSize + (1u << 20), 's');
  const struct {
    const char* name;
    off_t reserved;  // 0: none
    std::vector<std::string> pieces;
  } cases[] = {
      {"reserved to fit", 1u << 20, {"head", large, "middle", large, large, "tail"}},
      {"not reserved", 0, {"head", large, "middle", large, "tail"}},
      {"outgrowing the reservation", 1u << 20, {large, "head", many_small, large, "tail"}},
  };
  for (const auto& file : cases) {
    SCOPED_TRACE(file.name);
    const std::string target = folder.Write("cmp_out.txt", "older result\r\n");
    BackgroundCloses closes;
    OutputFile replacement(SystemIo(), target, FileRole::MarkedCopy, 0600, closes);
    if (file.reserved > 0) replacement.ReserveRoom(file.reserved);
    std::string expected;
    for (const std::string& piece : file.pieces) {
      if (piece.size() == many_small.size()) {
        // A kilobyte at a time, as characters are written.
        for (std::size_t at = 0; at < piece.size(); at += 1024) {
          replacement.Write(std::string_view(piece).substr(at, 1024));
        }
      } else {
        replacement.Write(piece);
      }
      expected += piece;
    }
    replacement.Close();
    EXPECT_EQ(ReadFile(target), expected);
  }
}

struct PageCounts {
  std::uint64_t cached, dirty;
};

// The file's pages in the page cache, and how many of them are dirty (not
// yet being written out); none where the kernel cannot tell.
std::optional<PageCounts> CachedPages(int fd) {
#ifndef SYS_cachestat
  constexpr long SYS_cachestat = 451;
#endif
  struct {
    std::uint64_t offset, length;
  } whole{0, 0};
  struct {
    std::uint64_t cached, dirty, writeback, evicted, recently_evicted;
  } pages{};
  if (::syscall(SYS_cachestat, fd, &whole, &pages, 0) != 0) return std::nullopt;
  return PageCounts{pages.cached, pages.dirty};
}

void WriteOut(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::fsync(fd), 0);
  ::close(fd);
}

// A disk with `room` bytes left for new blocks, whatever file they go to;
// bytes written over a file's own take none.
class FillingDiskIo final : public testing::PassThroughIo {
 public:
  explicit FillingDiskIo(off_t room) : room_(room) {}
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    struct stat info {};
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (::fstat(fd, &info) != 0 || at < 0) return -1;
    const off_t over_own = std::max<off_t>(info.st_size - at, 0);
    if (over_own + room_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    const ssize_t written =
        PassThroughIo::Write(fd, buffer, std::min<off_t>(size, over_own + room_));
    if (written > over_own) room_ -= written - over_own;
    return written;
  }

 private:
  off_t room_;
};

// A log, whose size is not known ahead, meets a full disk part way: the run
// fails, and the earlier log, larger than the room left, is whole, not
// written over by the part that fitted.
TEST(OutputFile, FullDiskPartWayLeavesTheEarlierFileWhole) {
  TempFolder folder;
  const std::string older(4u << 20, 'o');
  const std::string target = folder.Write("log.txt", older);
  FillingDiskIo io(1u << 20);
  {
    BackgroundCloses closes;
    OutputFile log(io, target, FileRole::Log, 0600, closes);
    EXPECT_THROW(
        {
          log.Write(std::string(6u << 20, 'n'));
          log.Close();
        },
        FileError);
  }
  EXPECT_TRUE(ReadFile(target) == older) << "the earlier log is not whole";
  EXPECT_THAT(folder.Entries(), ::testing::ElementsAre("log.txt"));
}

// The folder is held from the start: a folder put in its place meanwhile
// gets nothing, and the output takes its name where it was begun.
TEST(OutputFile, FolderSwappedMeanwhileChangesNothing) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "data");
  const std::string target = folder.Write("data/cmp_out.txt", "older\r\n");
  BackgroundCloses closes;
  OutputFile replacement(SystemIo(), target, FileRole::MarkedCopy, 0600, closes);
  replacement.Write("new\r\n");
  std::filesystem::rename(folder / "data", folder / "moved");
  std::filesystem::create_directory(folder / "data");
  replacement.Close();
  EXPECT_EQ(ReadFile(folder / "moved/cmp_out.txt"), "new\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder / "data"));
}

// The old file's cached pages are given back as the new content is
// written, so that the new pages reuse their memory, those still to be
// written out (a run just before, without sync) once written out; but a
// file that has other names, or a small one, is left as it is.
TEST(OutputFile, ReplacingGivesBackTheCachedPagesOfALargeFileOfOneName) {
  TempFolder folder;
  struct statfs where {};
  ASSERT_EQ(::statfs(folder.path().c_str(), &where), 0);
  if (where.f_type == TMPFS_MAGIC) GTEST_SKIP() << "memory of its own is all a tmpfs file has";

  constexpr std::size_t kLarge = ReplacedPages::kWorthDropping;
  const struct {
    const char* name;
    std::size_t size;
    bool written_out;
    bool second_name;
    bool given_back;
  } cases[] = {
      {"written out", kLarge, true, false, true},
      {"waiting to be written out", kLarge, false, false, true},
      {"with a second name", kLarge, false, true, false},
      {"smaller", kLarge - 4096, true, false, false},
  };
  for (const auto& old : cases) {
    SCOPED_TRACE(old.name);
    const std::string content(old.size, 'x');
    // A new file each time: ext4 writes out at once a file emptied and written again.
    const std::string target = folder.Write(std::string(old.name) + ".txt", content);
    if (old.second_name) {
      ASSERT_EQ(::link(target.c_str(), (folder / "second name").c_str()), 0);
    }
    if (old.written_out) WriteOut(target);
    ReadFile(target);
    // Held, so that the old file can still be looked at once replaced.
    const int old_file = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old_file, 0);
    const auto before = CachedPages(old_file);
    if (!before) GTEST_SKIP() << "the kernel cannot tell cached pages (cachestat)";
    ASSERT_GT(before->cached, 0u);

    BackgroundCloses closes;
    OutputFile replacement(SystemIo(), target, FileRole::MarkedCopy, 0600, closes);
    replacement.Write(std::string(content.size(), 'y'));
    replacement.Close();
    const auto after = CachedPages(old_file);
    ::close(old_file);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->cached == 0, old.given_back);
    if (!old.given_back) {
      EXPECT_EQ(after->dirty, before->dirty) << "written out for the advice";
    }
  }
}

}  // namespace
}  // namespace verify
