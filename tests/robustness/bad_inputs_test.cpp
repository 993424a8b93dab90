// Inputs and surroundings that a careful operator still meets: each gets its
// message, and nothing of the inputs or of an earlier marked copy is lost.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "tests/support/harness.h"
#include "tests/support/pass_through_io.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::Harness;
using testing::ProgramEnded;
using testing::ReadFile;
using testing::TempFolder;
namespace fs = std::filesystem;

constexpr std::string_view kOlderMarkedCopy = "older marked copy\r\n";

// The system, except that opening `denied` fails as a missing permission
// would make it; a folder ending in "/" denies creating files in it.
class DenyingIo final : public testing::PassThroughIo {
 public:
  std::string denied;

  int Open(const char* path, int flags, mode_t mode) override {
    std::string name = path;
    bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    bool denied_here = denied.ends_with('/') ? creates && name.starts_with(denied) : name == denied;
    if (denied_here) {
      errno = EACCES;
      return -1;
    }
    return SystemIo().Open(path, flags, mode);
  }
  int OpenAt(int folder, const char* name, int flags, mode_t mode) override {
    // The outputs are made by name in their folder's descriptor.
    std::error_code unknown;
    bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    if (creates && denied.ends_with('/') &&
        fs::equivalent("/proc/self/fd/" + std::to_string(folder), denied, unknown)) {
      errno = EACCES;
      return -1;
    }
    return SystemIo().OpenAt(folder, name, flags, mode);
  }
};

// What a row may arrange besides its files.
struct Surroundings {
  DenyingIo io;
  std::string mounted;  // a small file system, unmounted after the row

  // A tmpfs of `size` as the folder "disk" of `folder`; false where none can be mounted.
  bool MountDisk(const TempFolder& folder, const char* size) {
    std::string disk = folder / "disk";
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, size) != 0) return false;
    mounted = disk;
    return true;
  }
};

enum class Stage { Input, Columns, Data, Done };

struct Paths {
  std::string a, b;
};

struct BadInput {
  const char* name;
  // Makes File A and File B in the folder (and whatever else the case needs).
  std::function<Paths(const TempFolder&, Surroundings&)> make;
  // The stage that ends the run: Done when it goes through.
  Stage ends_in;
  // The last message shown (for Done, the outcome is checked by `marked_copy`):
  // its first line, and the cause that its second line gives after the file's name.
  struct {
    std::string_view first, cause = {};
  } message;
  // The marked copy expected after a run that went through.
  std::string marked_copy = {};
  // Done between the column-count check and the data comparison, or before
  // the column-count check when `early`.
  std::function<void(const Paths&)> meanwhile = {};
  bool early = false;
};

Paths Pair(const TempFolder& folder, std::string_view a, std::string_view b) {
  return {folder.Write("a.txt", a), folder.Write("b.txt", b)};
}

std::string Sjis(std::string_view utf8) { return cp932::Encode(utf8); }

std::string Repeat(std::string_view piece, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += piece;
  return all;
}

std::string LongLine(char changed) {
  std::string line(3u << 20, 'x');
  line[1u << 20] = changed;
  return line + Sjis("漢字");
}

using namespace std::string_literals;

std::vector<BadInput> Rows() {
  return {
      {"Folder",
       [](const TempFolder& f, Surroundings&) {
         fs::create_directory(f / "dir");
         return Paths{f / "dir", f.Write("b.txt", "x\r\n")};
       },
       Stage::Input,
       {texts::kFileNotFound, texts::kIsFolder}},
      {"Device",
       [](const TempFolder& f, Surroundings&) {
         return Paths{f.Write("a.txt", ""), "/dev/null"};
       },
       Stage::Input,
       {texts::kFileNotFound, texts::kNotRegular}},
      {"Fifo",
       [](const TempFolder& f, Surroundings&) {
         std::string fifo = f / "fifo";
         if (mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
         return Paths{fifo, f.Write("b.txt", "x\r\n")};
       },
       Stage::Input,
       {texts::kFileNotFound, texts::kNotRegular}},
      {"NoReadPermission",
       [](const TempFolder& f, Surroundings& setup) {
         Paths paths = Pair(f, "x\r\n", "x\r\n");
         setup.io.denied = paths.b;
         return paths;
       },
       Stage::Input,
       {texts::kFileNotFound, texts::kCannotRead}},
      {"Missing",
       [](const TempFolder& f, Surroundings&) {
         return Paths{f.Write("a.txt", "x\r\n"), f / "none.txt"};
       },
       Stage::Input,
       {texts::kFileNotFound, texts::kNoSuchFile}},
      {"LinkToFileBAsFileA",
       [](const TempFolder& f, Surroundings&) {
         std::string b = f.Write("b.txt", "x\r\n");
         fs::create_symlink(b, f / "a.txt");
         return Paths{f / "a.txt", b};
       },
       Stage::Input, texts::kSameFile},
      {"MarkedCopyAsFileB",
       [](const TempFolder& f, Surroundings&) {
         return Paths{f.Write("a.txt", "x\r\n"), f / "cmp_out.txt"};
       },
       Stage::Input, texts::kMarkedCopyAsInput},
      {"FolderNotWritable",
       [](const TempFolder& f, Surroundings& setup) {
         setup.io.denied = f.path().string() + "/";
         return Pair(f, "abc\r\n", "abd\r\n");
       },
       Stage::Done,
       {},
       "ab*\r\n"},  // written over the older marked copy
      {"DiskFull",
       [](const TempFolder& f, Surroundings& setup) {
         // Room for the two inputs and little more.
         if (!setup.MountDisk(f, "size=64k")) return Paths{};
         std::string a = f.Write("disk/a.txt", std::string(24u << 10, 'a') + "\r\n");
         return Paths{a, f.Write("disk/b.txt", std::string(24u << 10, 'b') + "\r\n")};
       },
       Stage::Data,
       {texts::kMarkedCopyWriteFailed, texts::kDiskFull}},
      {"DiskWithRoomForHalfAMarkedCopy",
       [](const TempFolder& f, Surroundings& setup) {
         // The inputs and an earlier marked copy of the same size leave
         // room for half a new one: the earlier one stays, whole.
         if (!setup.MountDisk(f, "size=256k")) return Paths{};
         f.Write("disk/cmp_out.txt", std::string(70000, 'o') + "\r\n");
         std::string a = f.Write("disk/a.txt", std::string(70000, 'a') + "\r\n");
         return Paths{a, f.Write("disk/b.txt", std::string(69999, 'a') + "b\r\n")};
       },
       Stage::Data,
       {texts::kMarkedCopyWriteFailed, texts::kDiskFull}},
      {"DiskFullUnderAnEarlierMarkedCopy",
       [](const TempFolder& f, Surroundings& setup) {
         // An earlier 4 MB result and 1 MB free: a new one of 6 MB never fits,
         // neither beside the earlier one nor over it.
         if (!setup.MountDisk(f, "size=17m")) return Paths{};
         f.Write("disk/cmp_out.txt", std::string(4u << 20, 'o'));
         std::string line = std::string(1022, 'a') + "\r\n";
         std::string a = f.Write("disk/a.txt", Repeat(line, 6 << 10));
         line[5] = 'b';
         return Paths{a, f.Write("disk/b.txt", Repeat(line, 6 << 10))};
       },
       Stage::Data,
       {texts::kMarkedCopyWriteFailed, texts::kDiskFull}},
      {"LeadingDashBareNames",
       [](const TempFolder& f, Surroundings&) {
         fs::current_path(f.path());
         f.Write("-a.txt", "-x\r\n");
         f.Write("-b.txt", "-y\r\n");
         return Paths{"-a.txt", "-b.txt"};
       },
       Stage::Done,
       {},
       "-*\r\n"},
      {"UndecodableNulAndEof",
       [](const TempFolder& f, Surroundings&) {
         return Pair(f, "a\0b\x1A\x80\xA0\xFF\x85\x40z\r\n"s, "a\0b\x1A\x80\xA0\xFE\x85\x40y\r\n"s);
       },
       Stage::Done,
       {},
       "a\0b\x1A\x80\xA0*\x85\x40*\r\n"s},
      {"VeryLongLine",
       [](const TempFolder& f, Surroundings&) { return Pair(f, LongLine('x'), LongLine('y')); },
       Stage::Done,
       {},
       [] {
         std::string marked = LongLine('x') + "\r\n";
         marked[1u << 20] = '*';
         return marked;
       }()},
      {"LineEndsLfCrMixed",
       [](const TempFolder& f, Surroundings&) {
         return Pair(f, "a\nb\rc\r\nd\n", "a\r\nb\r\nc\nd\r");
       },
       Stage::Done,
       {},
       "a\r\nb\r\nc\r\nd\r\n"},
      {"FileBGrowsBeforeColumns",
       [](const TempFolder& f, Surroundings&) { return Pair(f, "a\r\nb\r\n", "a\r\nb\r\n"); },
       Stage::Columns,
       {texts::kFileChanged, texts::kWasChanged},
       {},
       [](const Paths& p) { std::ofstream(p.b, std::ios::app) << "extra\r\n"; },
       true},
      {"FileBShrinksBeforeColumns",
       [](const TempFolder& f, Surroundings&) { return Pair(f, "a\r\nb\r\n", "a\r\nb\r\n"); },
       Stage::Columns,
       {texts::kFileChanged, texts::kWasChanged},
       {},
       [](const Paths& p) { fs::resize_file(p.b, 3); },
       true},
      {"FileBShrinksBeforeData",
       [](const TempFolder& f, Surroundings&) { return Pair(f, "a\r\nb\r\n", "a\r\nb\r\n"); },
       Stage::Data,
       {texts::kFileChanged, texts::kWasChanged},
       {},
       [](const Paths& p) { fs::resize_file(p.b, 3); }},
      {"FileAVanishesBeforeData",
       [](const TempFolder& f, Surroundings&) { return Pair(f, "a\r\n", "b\r\n"); },
       Stage::Data,
       {texts::kFileNotFound, texts::kNoSuchFile},
       {},
       [](const Paths& p) { fs::remove(p.a); }},
      {"BlanksInPath",
       [](const TempFolder& f, Surroundings&) {
         fs::create_directory(f / "my data");
         return Paths{f.Write("my data/file a.txt", "a1\r\n"),
                      f.Write("my data/file b.txt", "a2\r\n")};
       },
       Stage::Done,
       {},
       "a*\r\n"},
      {"JapaneseNames",
       [](const TempFolder& f, Surroundings&) {
         fs::create_directory(f / "データ");
         return Paths{f.Write("データ/入力Ａ.txt", Sjis("日本\r\n")),
                      f.Write("データ/入力Ｂ.txt", Sjis("日木\r\n"))};
       },
       Stage::Done,
       {},
       Sjis("日*\r\n")},
  };
}

void PrintTo(const BadInput& row, std::ostream* out) { *out << row.name; }

class BadInputs : public ::testing::TestWithParam<BadInput> {
 protected:
  void TearDown() override {
    fs::current_path(cwd_);
    if (!setup.mounted.empty()) umount(setup.mounted.c_str());
  }

  // The input files as they should be after the run.
  std::map<std::string, std::string> Snapshot(const Paths& paths) {
    std::map<std::string, std::string> files;
    for (const std::string& path : {paths.a, paths.b}) {
      if (fs::is_regular_file(path)) files[path] = ReadFile(path);
    }
    return files;
  }

  TempFolder folder;
  Surroundings setup;

 private:
  fs::path cwd_ = fs::current_path();
};

TEST_P(BadInputs, EndWithTheirMessageAndLoseNothing) {
  const BadInput& row = GetParam();
  Paths paths = row.make(folder, setup);
  if (paths.a.empty()) GTEST_SKIP() << "cannot mount a small file system here";
  std::string marked_copy = (fs::absolute(paths.a).parent_path() / "cmp_out.txt").string();
  if (!fs::exists(marked_copy) && fs::is_directory(fs::path(marked_copy).parent_path())) {
    std::ofstream(marked_copy, std::ios::binary) << kOlderMarkedCopy;
  }
  const std::string older = fs::exists(marked_copy) ? ReadFile(marked_copy) : "";
  auto inputs = Snapshot(paths);

  Harness h(setup.io);
  h.ui.answers = {Answer::OK};
  Stage stage = Stage::Input;
  try {
    if (CheckInput(h.run, paths.a, paths.b, "")) {
      if (row.meanwhile && row.early) row.meanwhile(paths);
      stage = Stage::Columns;
      CheckColumnCounts(h.run);
      if (row.meanwhile && !row.early) row.meanwhile(paths);
      inputs = Snapshot(paths);
      stage = Stage::Data;
      CompareData(h.run);
      stage = Stage::Done;
    }
  } catch (const ProgramEnded&) {
  }
  if (row.meanwhile && row.early) inputs = Snapshot(paths);

  EXPECT_EQ(stage, row.ends_in);
  EXPECT_FALSE(h.run.files.AnyOpen());
  if (row.ends_in == Stage::Done) {
    EXPECT_EQ(ReadFile(marked_copy), row.marked_copy);
  } else {
    std::vector<std::string> messages = h.ui.Messages();
    ASSERT_FALSE(messages.empty());
    const std::string first(row.message.first);
    if (row.message.cause.empty()) {
      EXPECT_THAT(messages.back(), ::testing::EndsWith(first));
    } else {
      EXPECT_THAT(messages.back(), ::testing::HasSubstr(first + "\r\n"));
      EXPECT_THAT(messages.back(), ::testing::EndsWith(": " + std::string(row.message.cause)));
    }
    EXPECT_THAT(messages.back(), ::testing::StartsWith("message 48 "));
    if (fs::exists(marked_copy)) {
      EXPECT_TRUE(ReadFile(marked_copy) == older) << "the earlier marked copy is not whole";
    }
  }
  EXPECT_EQ(Snapshot(paths), inputs) << "an input file changed";
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    EXPECT_THAT(entry.path().filename().string(), ::testing::Not(::testing::StartsWith(".tmp-")))
        << "a temporary file was left";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputs, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verify
