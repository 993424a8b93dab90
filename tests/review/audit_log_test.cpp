// The audit log in both encodings, against the bytes it is to hold.
#include "core/review/audit_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/text/cp932.h"

namespace verify {
namespace {

// Appends the bytes just as they arrive. The encoding is only what the log reports to its writer;
// nothing is converted here, so a test sees exactly what was written.
class StringLog final : public LogOutput {
 public:
  explicit StringLog(LogEncoding encoding) : encoding_(encoding) {}
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  LogEncoding encoding() const override { return encoding_; }
  const std::string& bytes() const { return bytes_; }

 private:
  LogEncoding encoding_;
  std::string bytes_;
};

// Local time as the operator's machine in Japan has it, for the run of a test.
class JapanTime {
 public:
  JapanTime() {
    // Copied into a string before setenv, which may invalidate the pointer from getenv.
    if (const char* tz = std::getenv("TZ")) before_ = tz;
    // POSIX counts the offset westward, so JST-9 is nine hours ahead of UTC. tzset makes the C
    // library take up the change.
    setenv("TZ", "JST-9", 1);
    tzset();
  }
  ~JapanTime() {
    if (before_) {
      setenv("TZ", before_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set at all, which differs from TZ set to an empty string; the destructor
  // then removes the variable.
  std::optional<std::string> before_;
};

constexpr std::int64_t kDecidedAt = 1700000000;  // 2023-11-14T22:13:20Z

TEST(AuditLog, AnEntryForEveryColumnDecidedInBothEncodings) {
  JapanTime japan;
  Decisions decisions;
  decisions.file_a = {"data/a.txt", 0, 0};
  decisions.file_b = {"data/b.txt", 0, 0};
  decisions.case_lines = 2;
  decisions.lines[2] = {Choice::FileB, "abc", "abd", "", kDecidedAt, "tanaka"};
  // A column both files agree on, changed by the reviewer, is told too.
  decisions.lines[7] = {Choice::Own, "xyz", "xyq", "Xyw", kDecidedAt + 60, "tanaka"};
  // Columns count characters, not bytes, so the two-byte first kanji is column 1. The line texts
  // are CP932 while the user name is UTF-8, so either log encoding needs one of them converted.
  decisions.lines[9] = {
      Choice::FileA, cp932::Encode("漢字"), cp932::Encode("感字"), "", kDecidedAt + 3600, "鈴木"};
  // The typed text has four characters against two, so the entry covers the whole line instead of
  // single columns. The CR and LF in the user name each become "?", which keeps the name on its
  // own line.
  decisions.lines[10] = {
      Choice::Own, cp932::Encode("漢字"), cp932::Encode("感字"), cp932::Encode("漢字です"),
      kDecidedAt,  "sato\r\nforged"};
  decisions.lines[12] = {Choice::FileA, "same", "same", "", kDecidedAt, "sato"};
  const std::string expected =
      "File A : data/a.txt\r\n"
      "File B : data/b.txt\r\n"
      "\r\n"
      "2行目(1人目)の3列目を確定しました。\r\n"
      "    ファイルAの値:c    ファイルBの値:d    確定した値(ファイルB):d\r\n"
      "    日時:2023-11-15T07:13:20+09:00    担当者:tanaka\r\n"
      "\r\n"
      "7行目(4人目)の1列目を確定しました。\r\n"
      "    ファイルAの値:x    ファイルBの値:x    確定した値(入力):X\r\n"
      "    日時:2023-11-15T07:14:20+09:00    担当者:tanaka\r\n"
      "\r\n"
      "7行目(4人目)の3列目を確定しました。\r\n"
      "    ファイルAの値:z    ファイルBの値:q    確定した値(入力):w\r\n"
      "    日時:2023-11-15T07:14:20+09:00    担当者:tanaka\r\n"
      "\r\n"
      "9行目(5人目)の1列目を確定しました。\r\n"
      "    ファイルAの値:漢    ファイルBの値:感    確定した値(ファイルA):漢\r\n"
      "    日時:2023-11-15T08:13:20+09:00    担当者:鈴木\r\n"
      "\r\n"
      "10行目(5人目)の行全体を確定しました。\r\n"
      "    ファイルAの値:漢字    ファイルBの値:感字    確定した値(入力):漢字です\r\n"
      "    日時:2023-11-15T07:13:20+09:00    担当者:sato??forged\r\n"
      "\r\n"
      "\r\n";
  for (LogEncoding encoding : {LogEncoding::ShiftJis, LogEncoding::Utf8}) {
    SCOPED_TRACE(encoding == LogEncoding::Utf8 ? "UTF-8" : "Shift_JIS");
    StringLog log(encoding);
    WriteAuditLog(decisions, log);
    EXPECT_EQ(log.bytes(), encoding == LogEncoding::Utf8 ? expected : cp932::Encode(expected));
  }
}

TEST(AuditLog, NothingDecidedIsSaidSo) {
  Decisions decisions;
  decisions.file_a = {"a.txt", 0, 0};
  decisions.file_b = {"b.txt", 0, 0};
  StringLog log(LogEncoding::Utf8);
  WriteAuditLog(decisions, log);
  EXPECT_EQ(log.bytes(),
            "File A : a.txt\r\nFile B : b.txt\r\n\r\n確定した行はありません。\r\n\r\n");
}

TEST(AuditLog, TimesAreLocalInIso8601) {
  JapanTime japan;
  EXPECT_EQ(LocalTimeText(kDecidedAt), "2023-11-15T07:13:20+09:00");
  // Zero is an ordinary time, the epoch, and not a mark for a missing one.
  EXPECT_EQ(LocalTimeText(0), "1970-01-01T09:00:00+09:00");
}

}  // namespace
}  // namespace verify
