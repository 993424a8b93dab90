// The batch mode, run as its own process without a display, against the
// screens on the same pair: the same marked copy, the same saved log byte
// for byte, and the same messages but the questions whether to save a log,
// which --log answers.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/text/texts.h"
#include "tests/screens/screen_run.h"
#include "tests/support/random_pairs.h"
#include "tests/support/run_process.h"

namespace verify {
namespace {

using testing::ReadFile;
using testing::RunWithoutDisplay;
using testing::ScreenRun;

struct Outputs {
  std::optional<std::string> marked_copy;
  std::optional<std::string> log;
  std::string messages;  // one per line, as the batch mode prints them
};

std::optional<std::string> TakeFile(const std::string& path) {
  if (!std::filesystem::exists(path)) return std::nullopt;
  std::string bytes = ReadFile(path);
  std::filesystem::remove(path);
  return bytes;
}

std::string OneLine(const QString& prompt) {
  return QString(prompt).remove(u'\n').toStdString() + "\n";
}

// The result screen's text as the batch mode prints it: lines, less the
// question whether to save the log.
std::string Lines(std::string text) {
  const std::string question = "\r\n" + std::string(texts::kAskSaveDataLog);
  if (text.ends_with(question)) text.resize(text.size() - question.size());
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
  return text.ends_with('\n') ? text : text + "\n";
}

struct Pair {
  std::string name;
  std::string a, b;
  int case_lines;
  bool utf8;
};

// The batch mode's outputs, taken out of the folder.
Outputs ThroughTheBatch(const Pair& pair, const std::string& a, const std::string& b,
                        const std::string& log, const std::string& folder, int& status) {
  const testing::ProcessResult batch = RunWithoutDisplay(
      {VERIFIER_PROGRAM, "--batch", "--lines-per-case", std::to_string(pair.case_lines), "--log",
       log, "--log-encoding", pair.utf8 ? "utf-8" : "shift_jis", a, b},
      folder);
  EXPECT_EQ(batch.err, "") << pair.name;
  status = batch.status;
  return {TakeFile(folder + "/cmp_out.txt"), TakeFile(log), batch.out};
}

// The operator going on at every step and saving the log in the chosen type.
// The batch's messages tell which road the pair takes.
Outputs ThroughTheScreens(ScreenRun& run, const Pair& pair, const std::string& a,
                          const std::string& b, const std::string& log, const Outputs& batch,
                          int batch_status) {
  const int filter = pair.utf8 ? 1 : 0;
  const QString case_lines = QString::number(pair.case_lines);
  Outputs outputs;
  if (batch.messages.starts_with(texts::kLineCountsDiffer)) {
    run.messages.Then(Answer::OK);
    run.messages.Then(Answer::OK);
    run.dialogs.ThenChoose(FromUtf8(log), filter);
    run.ExpectEnd([&] { run.PassInputCheck(a, b, case_lines); });
    EXPECT_EQ(batch_status, 1) << pair.name;
  } else if (batch.messages.starts_with(texts::kColumnsDiffer)) {
    run.PassInputCheck(a, b, case_lines);
    run.messages.Then(Answer::OK);
    run.messages.Then(Answer::OK);
    run.dialogs.ThenChoose(FromUtf8(log), filter);
    run.ExpectEnd([&] { run.Click(Screen::frmMSG, "cmdOK"); });
    EXPECT_EQ(batch_status, 1) << pair.name;
  } else {
    run.PassInputCheck(a, b, case_lines);
    run.messages.Then(Answer::OK);
    run.Click(Screen::frmMSG, "cmdOK");
    run.Click(Screen::frmMSG2, "cmdOK2");
    outputs.messages = Lines(run.state().EndText);
    run.dialogs.ThenChoose(FromUtf8(log), filter);
    run.Click(Screen::frmEnd, "cmdYes");
    EXPECT_EQ(batch_status, run.state().DataMatch ? 0 : 1) << pair.name;
  }
  std::string shown;
  for (const auto& message : run.messages.shown) {
    if (message.title != FromUtf8(texts::kSaveLogTitle)) shown += OneLine(message.prompt);
  }
  outputs.messages = shown + outputs.messages;
  outputs.marked_copy = TakeFile(run.folder / "cmp_out.txt");
  outputs.log = TakeFile(log);
  return outputs;
}

void ExpectSameOutputs(const Pair& pair) {
  ScreenRun run;
  const std::string a = run.folder.Write("a.txt", pair.a);
  const std::string b = run.folder.Write("b.txt", pair.b);
  const std::string log = run.folder / "log.txt";
  int status = -1;
  const Outputs batch = ThroughTheBatch(pair, a, b, log, run.folder.path().string(), status);
  const Outputs screens = ThroughTheScreens(run, pair, a, b, log, batch, status);
  EXPECT_EQ(batch.marked_copy, screens.marked_copy) << pair.name;
  EXPECT_EQ(batch.log, screens.log) << pair.name;
  EXPECT_EQ(batch.messages, screens.messages) << pair.name;
}

TEST(BatchMatchesScreens, SmallPairsEndingAtEachStage) {
  std::string lengths_a, lengths_b;
  for (int line = 1; line <= 12; ++line) {
    lengths_a += "abc\r\n";
    lengths_b += line == 3 || line == 12 ? "abcd\r\n" : "xyz\r\n";
  }
  const Pair pairs[] = {
      {"data comparison", "ABCD\r\n1234\r\nxyz\r\n", "ABCD\r\n1294\r\nxqw\r\n", 2, false},
      {"data comparison in UTF-8", "ABCD\r\n1234\r\nxyz\r\n", "ABCD\r\n1294\r\nxqw\r\n", 2, true},
      {"column counts", lengths_a, lengths_b, 1, false},
      {"column counts in UTF-8", lengths_a, lengths_b, 1, true},
      {"no differences", "same\r\n", "same\r\n", 1, false},
      {"line counts", "a\r\nb\r\n", "a\r\n", 1, false},
  };
  for (const Pair& pair : pairs) ExpectSameOutputs(pair);
}

// Generated pairs of one to seven lines, with one to three lines per case and
// both log encodings in turn.
TEST(BatchMatchesScreens, GeneratedPairs) {
  testing::PairMaker maker(11);
  for (unsigned pair = 0; pair < 24; ++pair) {
    auto [a, b] = maker.Make(1 + pair % 7, 6);
    const int lines_per_case = 1 + int(pair % 3);
    const bool utf8_log = pair % 2 == 1;
    ExpectSameOutputs({"generated pair " + std::to_string(pair), a, b, lines_per_case, utf8_log});
  }
}

}  // namespace
}  // namespace verify
