// Every system call of a whole run, made to fail, return short or be
// interrupted, one at a time: the run ends with a clear message or as if
// nothing had happened, and leaves no damage behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>

#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "tests/robustness/faulty_io.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using testing::FaultyIo;
using testing::Harness;
using testing::ProgramEnded;
using testing::ReadFile;
using testing::RecordedMessage;
using testing::TempFolder;

using Fault = FaultyIo::Fault;
using Files = std::map<std::string, std::string>;  // name in the folder -> bytes

std::string Repeat(std::string_view piece, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += piece;
  return all;
}

struct Scenario {
  const char* name;
  std::string a, b;
  const char* log_name;  // where the save dialog puts the log
  // A file system without unnamed files: the outputs go through temporary names.
  bool refuse_unnamed = false;
};

// Named by its name in test listings, not dumped as bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// Both logs are made again from the files when they are saved, so the reads
// of that walk are among the calls that fail.
std::vector<Scenario> Scenarios() {
  std::string equal = cp932::Encode("同じ行 equal line\r\n");
  std::string a_line = cp932::Encode(Repeat("ア", 40) + Repeat("a", 40));
  std::string b_line = cp932::Encode(Repeat("イ", 40) + Repeat("b", 40));
  std::string tail = "last\nline";
  // Past the first block, with a difference on every line: the walk hands
  // parts out, and the files are read on ahead by threads of their own.
  std::string b_line_of_many = a_line;
  b_line_of_many[7] = 'x';
  return {
      {"DifferencesSaved", Repeat(equal, 200) + Repeat(a_line + "\r\n", 1000) + tail,
       Repeat(equal, 200) + Repeat(b_line + "\r\n", 1000) + tail, "log.txt"},
      {"DifferencesSavedThroughTemporaryNames", Repeat(equal, 200) + Repeat(a_line + "\r\n", 1000),
       Repeat(equal, 200) + Repeat(b_line + "\r\n", 1000), "log.txt", true},
      {"ColumnCountsSaved", Repeat("ab\r\n", 150000), Repeat("a\r\n", 150000), "Log.txt"},
      {"ManyBlocksReadAhead", Repeat(a_line + "\r\n", 20000),
       Repeat(b_line_of_many + "\r\n", 20000), "log.txt"},
  };
}

struct Outcome {
  std::vector<std::string> calls;  // without the progress, which the sizes of the reads decide
  bool input_refused = false;
  Files files;
};

Files Contents(const TempFolder& folder) {
  Files files;
  for (const std::string& name : folder.Entries()) files[name] = ReadFile(folder / name);
  return files;
}

// One whole run as the screens drive it, in a folder emptied first but for
// the two files and an older marked copy.
Outcome RunOnce(const TempFolder& folder, const Scenario& scenario, FaultyIo& io) {
  for (const std::string& name : folder.Entries()) std::filesystem::remove(folder / name);
  std::string a = folder.Write("a.txt", scenario.a);
  std::string b = folder.Write("b.txt", scenario.b);
  folder.Write("cmp_out.txt", "older marked copy\r\n");
  io.refuse_unnamed = scenario.refuse_unnamed;
  Outcome result;
  {
    Harness h(io);
    h.ui.answers = {Answer::OK};
    std::string log = folder / scenario.log_name;
    h.ui.dialog.answers = {log, log};  // a second try after a failed save
    try {
      if (CheckInput(h.run, a, b, "")) {
        CheckColumnCounts(h.run);
        CompareData(h.run);
        ComposeSummary(h.run);
        SaveDiffLog(h.run);
      } else {
        result.input_refused = true;
        EXPECT_FALSE(h.ui.busy);
      }
    } catch (const ProgramEnded&) {
    }
    EXPECT_FALSE(h.run.files.AnyOpen());
    result.calls = testing::WithoutProgress(h.ui.calls);
  }
  EXPECT_THAT(io.open_descriptors(), ::testing::IsEmpty()) << "a descriptor leaked";
  result.files = Contents(folder);
  return result;
}

bool SaysLogNotSaved(const std::string& call) {
  return call.find(texts::kLogSaveFailed) != std::string::npos;
}

bool IsFailureMessage(const std::string& call) {
  // A file error's box, whatever it says.
  return call.starts_with(RecordedMessage(MessageStyle::Warning, texts::kFileErrorTitle, "")) ||
         SaysLogNotSaved(call);
}

// What a run that met a failure may leave: the inputs as they were, the
// marked copy and the log either whole or as before, nothing else.
void ExpectNothingLost(const Outcome& run, const Outcome& clean) {
  for (const auto& [name, bytes] : run.files) {
    auto clean_file = clean.files.find(name);
    if (clean_file == clean.files.end()) {
      ADD_FAILURE() << "left behind: " << name;
    } else if (name == "a.txt" || name == "b.txt") {
      EXPECT_EQ(bytes, clean_file->second) << name << " changed";
    } else if (name == "cmp_out.txt") {
      EXPECT_TRUE(bytes == clean_file->second || bytes == "older marked copy\r\n")
          << "a half-written marked copy";
    } else {
      EXPECT_EQ(bytes, clean_file->second) << "a half-written " << name;
    }
  }
  EXPECT_TRUE(run.files.contains("cmp_out.txt")) << "the older marked copy is gone";
}

void ExpectClearEnd(const Outcome& run) {
  std::vector<std::string> failures;
  for (const std::string& call : run.calls) {
    if (IsFailureMessage(call)) failures.push_back(call);
  }
  if (failures.empty()) return;
  const std::string& last = failures.back();
  if (SaysLogNotSaved(last)) return;  // then the dialog again
  if (run.input_refused) {
    EXPECT_EQ(run.calls.back(), last);
  } else {
    ASSERT_GE(run.calls.size(), 2u);
    EXPECT_EQ(run.calls[run.calls.size() - 2], last);
    EXPECT_EQ(run.calls.back(), "end");
  }
}

class FaultInjection : public ::testing::TestWithParam<Scenario> {
 protected:
  TempFolder folder;
};

TEST_P(FaultInjection, EveryCallFailingOnceEndsClearlyAndLosesNothing) {
  const Scenario& scenario = GetParam();
  FaultyIo clean_io;
  Outcome clean = RunOnce(folder, scenario, clean_io);
  ASSERT_TRUE(clean.files.contains(scenario.log_name));
  ASSERT_GT(clean_io.calls(), 0);

  for (std::int64_t i = 0; i < clean_io.calls(); ++i) {
    FaultyIo io;
    io.Arm(i, Fault::Fail);
    Outcome run = RunOnce(folder, scenario, io);
    SCOPED_TRACE("call " + std::to_string(i) + " (" + io.hit() + ") failed");
    bool reported = std::any_of(run.calls.begin(), run.calls.end(), IsFailureMessage);
    if (io.hit() == "read") {
      // Not told as a change of the file, also where it is read on ahead of the walk.
      EXPECT_FALSE(std::any_of(run.calls.begin(), run.calls.end(), [](const std::string& call) {
        return call.find(texts::kFileChanged) != std::string::npos;
      }));
    }
    if (!reported) {
      // A failure that changes nothing need not be told, but then all is as without it.
      EXPECT_EQ(run.calls, clean.calls);
      EXPECT_EQ(run.files, clean.files);
    }
    ExpectClearEnd(run);
    ExpectNothingLost(run, clean);
  }
}

TEST_P(FaultInjection, ShortAndInterruptedCallsChangeNothing) {
  const Scenario& scenario = GetParam();
  FaultyIo clean_io;
  Outcome clean = RunOnce(folder, scenario, clean_io);
  for (Fault fault : {Fault::Short, Fault::Interrupt}) {
    for (std::int64_t i = 0; i < clean_io.calls(); ++i) {
      FaultyIo io;
      io.Arm(i, fault);
      Outcome run = RunOnce(folder, scenario, io);
      if (io.hit() != "read" && io.hit() != "write" && io.hit() != "pread") continue;
      SCOPED_TRACE("call " + std::to_string(i) + " (" + io.hit() + ") " +
                   (fault == Fault::Short ? "short" : "interrupted"));
      EXPECT_EQ(run.calls, clean.calls);
      EXPECT_EQ(run.files, clean.files);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WholeRuns, FaultInjection, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verify
