// The decisions of a review on disk: a plain text beside File A, one
// decision a line, that reads in an editor and brings every line text back
// byte for byte. Documented in docs/outputs.md.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/io/file_error.h"
#include "core/io/file_snapshot.h"
#include "core/io/io.h"
#include "core/review/decisions.h"

namespace verify {

// The first line of every decisions file.
inline constexpr std::string_view kDecisionsFormat = "double-entry-verifier decisions 1";

// A decisions file that does not read: why, and on which of its lines.
class DecisionsError : public std::runtime_error {
 public:
  enum class Reason {
    NotDecisions,   // the first line names no decisions file
    OtherVersion,   // a decisions file of another version of the format
    MissingHeader,  // a line naming a file or the lines per case is missing
    BadField,       // a line with too few or too many fields, or a field that does not read
    BadEscape,      // a backslash that starts no escape
    LineEndInText,  // a line text holding a CR or LF, which would make two lines
    OutOfOrder,     // a line number not above the one before it
  };

  // `line` is the line of the decisions file, counted from 1; 0 where the
  // decisions were not read from a file.
  DecisionsError(Reason reason, std::int64_t line);

  Reason reason() const { return reason_; }
  std::int64_t line() const { return line_; }

 private:
  Reason reason_;
  std::int64_t line_;
};

// The reason in the operator's words, with the line where there is one.
std::string DescribeDecisionsError(const DecisionsError& error);

// Where the decisions for File A at `file_a` are kept: beside it.
std::string DecisionsPathFor(const std::string& file_a);

// Replaces the file at `path` with `decisions` as a whole, made beside it and
// named only when complete, so that it may be called after every decision:
// the name holds the old decisions or the new ones, never a part. A link at
// the name is replaced, never followed; the new file has no permission bit
// beyond `permitted` (File A's and File B's bits together). Throws
// FileError, or DecisionsError for a text holding a line end.
void SaveDecisions(Io& io, const std::string& path, const Decisions& decisions, mode_t permitted);

// The decisions in the file at `path`. Throws FileError where it cannot be
// read, DecisionsError where it does not read as decisions.
Decisions LoadDecisions(Io& io, const std::string& path);

// A file as decisions record it, from what it is now.
ReviewedFile ReviewedFileOf(const std::string& name, const FileSnapshot& now);
// The same from the file at `path`, looked at now; throws FileError for `role`.
ReviewedFile ReviewedFileOf(Io& io, const std::string& path, FileRole role);

// Throws FileError::Kind::Changed for the first of `file_a` and `file_b`,
// the files as they are now, that is not the file the decisions were made
// for: of another size or modification time. Names are not compared: the
// same file may be named relative to another folder.
void ExpectDecisionsFor(const Decisions& decisions, const ReviewedFile& file_a,
                        const ReviewedFile& file_b);

}  // namespace verify
