// The cause that a message's second line gives, for each failure the
// operator can meet.
#include "core/run/failure_cause.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/text/texts.h"

namespace verify {
namespace {

// The same error number can need a different cause, so the rows vary kind and role as well as
// number. EACCES gives kCannotRead for File A but kCannotWrite for the log, and ENOENT names a
// missing file for File B but a missing folder for the log, which is a file the run would create.
TEST(FailureCause, EachFailureHasItsCauseInJapanese) {
  using Kind = FileError::Kind;
  // An error_number of 0 stands in the rows whose kind alone decides the cause, such as Changed.
  // NotRegular has a row of both sorts, since EISDIR turns its cause into kIsFolder.
  struct Row {
    Kind kind;
    FileRole file;
    int error_number;
    std::string expected;
  } rows[] = {
      {Kind::Open, FileRole::FileA, EACCES, std::string(texts::kCannotRead)},
      {Kind::Open, FileRole::FileB, EPERM, std::string(texts::kCannotRead)},
      {Kind::Open, FileRole::Log, EACCES, std::string(texts::kCannotWrite)},
      {Kind::Write, FileRole::MarkedCopy, EPERM, std::string(texts::kCannotWrite)},
      {Kind::NotRegular, FileRole::FileA, EISDIR, std::string(texts::kIsFolder)},
      {Kind::NotRegular, FileRole::FileB, 0, std::string(texts::kNotRegular)},
      {Kind::Open, FileRole::FileA, EMFILE, std::string(texts::kTooManyOpenFiles)},
      {Kind::Open, FileRole::Log, ENFILE, std::string(texts::kTooManyOpenFiles)},
      {Kind::Read, FileRole::FileA, ENOMEM, std::string(texts::kOutOfMemory)},
      {Kind::Write, FileRole::MarkedCopy, ENOSPC, std::string(texts::kDiskFull)},
      {Kind::Close, FileRole::Log, EDQUOT, std::string(texts::kDiskFull)},
      {Kind::Open, FileRole::FileB, ENOENT, std::string(texts::kNoSuchFile)},
      {Kind::Open, FileRole::Log, ENOENT, std::string(texts::kNoSuchFolder)},
      {Kind::Open, FileRole::FileA, ENAMETOOLONG, std::string(texts::kNameTooLong)},
      {Kind::Write, FileRole::Log, EROFS, std::string(texts::kReadOnlyFileSystem)},
      {Kind::Read, FileRole::FileB, EIO, std::string(texts::kInputOutputError)},
      {Kind::Changed, FileRole::FileA, 0, std::string(texts::kWasChanged)},
      {Kind::Write, FileRole::Log, EXDEV, std::string(texts::kErrorNumber) + std::to_string(EXDEV)},
  };
  // The last row is the fallback: EXDEV has no text of its own, so its cause is kErrorNumber
  // followed by the number in decimal.
  for (const Row& row : rows) {
    const FileError failure(row.kind, row.file, "x.txt", row.error_number);
    EXPECT_EQ(failure.error_number(), row.error_number);
    EXPECT_EQ(failure.path(), "x.txt");
    EXPECT_EQ(CauseOf(failure), row.expected) << failure.what();
  }
}

}  // namespace
}  // namespace verify
