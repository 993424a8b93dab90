// What a reviewer decided for the lines that differ between File A and
// File B, kept in a decisions file beside File A so that a review can be
// closed and taken up again on the same pair.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>

#include "core/io/io.h"
#include "core/text/positions.h"

namespace verify {

enum class Choice {
  FileA,  // File A's line as it stands
  FileB,  // File B's line
  Own,    // a text of the reviewer's: typed, or taken character by character
};

// One differing line and what was chosen for it. The texts are the lines'
// bytes in code page 932 without their line ends, as they were when the
// decision was made, so that an audit can be told from the decisions alone
// and a decision never lands on a line that has changed since.
struct Decision {
  Choice choice = Choice::FileA;
  std::string line_a;
  std::string line_b;
  std::string own;        // the chosen text for Choice::Own
  std::int64_t time = 0;  // seconds since the epoch, when decided
  std::string user;       // the login name of who decided
  // The text the reconciled file holds for this line.
  const std::string& Chosen() const {
    return choice == Choice::FileA ? line_a : choice == Choice::FileB ? line_b : own;
  }
};

// Which pair the decisions were made for: a file of another size or
// modification time is another file.
struct ReviewedFile {
  std::string name;  // as the run named it
  off_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const ReviewedFile&) const = default;
};

struct Decisions {
  ReviewedFile file_a;
  ReviewedFile file_b;
  int case_lines = 1;
  std::map<LineNumber, Decision> lines;  // by File A's line number
};

}  // namespace verify
