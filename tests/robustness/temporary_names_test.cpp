// Where a file system refuses unnamed files, a replacement is written under a
// temporary name: every way out of the process removes it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "core/io/text_files.h"
#include "tests/robustness/faulty_io.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::FaultyIo;
using testing::ReadFile;
using testing::TempFolder;

TEST(TemporaryNames, GoOnExitAndOnSigintSigtermAndSighup) {
  constexpr int kNoTemporaryFile = 99;
  constexpr int kExited = 3;
  for (int ending : {0, SIGINT, SIGTERM, SIGHUP}) {
    const std::string name = ending ? strsignal(ending) : "exit";
    TempFolder folder;
    const std::string target = folder.Write("cmp_out.txt", "older\r\n");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FaultyIo io;
      io.refuse_unnamed = true;
      TextFiles files(io);
      files.OpenReplacement(target, TextFiles::kOutput, FileRole::MarkedCopy, 0666);
      files.WriteText(TextFiles::kOutput, std::string(3u << 20, 'x'));  // written out in part
      if (folder.Entries().size() != 2) _exit(kNoTemporaryFile);
      if (ending == 0) std::exit(kExited);  // the files still open
      raise(ending);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (ending == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExited) << name;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending) << name << " " << status;
    }
    EXPECT_THAT(folder.Entries(), ::testing::ElementsAre("cmp_out.txt")) << name;
    EXPECT_EQ(ReadFile(target), "older\r\n") << name;
  }
}

}  // namespace
}  // namespace verify
