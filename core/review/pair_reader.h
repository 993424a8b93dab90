// The lines of a reviewed pair read from both files when the window shows
// them, from the nearest line start the index kept: the files are never
// held whole. Both are checked against the run's record when opened and
// before every read, so that nothing shown comes from a file changed since.
#pragma once

#include <string>

#include "core/io/io.h"
#include "core/review/difference_index.h"
#include "core/review/reviewed_pair.h"

namespace verify {

// A line of each file, without its line end, in code page 932.
struct LinePair {
  std::string a, b;
};

class PairReader {
 public:
  // Throws FileError: Changed where a file is not as the run found it.
  PairReader(Io& io, const ReviewedPair& pair);
  ~PairReader();
  PairReader(const PairReader&) = delete;
  PairReader& operator=(const PairReader&) = delete;

  // Line `line`, reading on from `from`, a start at or before it.
  LinePair Read(const DifferenceIndex::LineStart& from, LineNumber line);

 private:
  struct Opened {
    int fd = -1;
    FileRole role;
    const std::string* path;
    const FileSnapshot* seen;
  };
  void Open(Opened& file);
  void ExpectUnchanged(const Opened& file);
  std::string LineOf(const Opened& file, std::uint64_t offset, LineNumber skip);

  Io& io_;
  const ReviewedPair pair_;
  Opened a_, b_;
};

}  // namespace verify
