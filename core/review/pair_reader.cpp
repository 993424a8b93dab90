#include "core/review/pair_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/kernels/line_ends.h"

namespace verify {
namespace {

// Read in pieces of this size: a start is kept at least every part of the
// index, which is no larger unless a line is.
constexpr std::size_t kPieceSize = 64u << 10;

}  // namespace

PairReader::PairReader(Io& io, const ReviewedPair& pair)
    : io_(io),
      pair_(pair),
      a_{-1, FileRole::FileA, &pair_.file_a, &pair_.seen_a},
      b_{-1, FileRole::FileB, &pair_.file_b, &pair_.seen_b} {
  Open(a_);
  try {
    Open(b_);
  } catch (...) {
    io_.Close(a_.fd);
    throw;
  }
}

PairReader::~PairReader() {
  // Only read: nothing is lost where closing fails.
  io_.Close(a_.fd);
  io_.Close(b_.fd);
}

void PairReader::Open(Opened& file) {
  file.fd = io_.Open(file.path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (file.fd < 0) throw FileError(FileError::Kind::Open, file.role, *file.path, errno);
  try {
    ExpectUnchanged(file);
  } catch (...) {
    io_.Close(file.fd);
    throw;
  }
}

void PairReader::ExpectUnchanged(const Opened& file) {
  struct stat info {};
  if (io_.Fstat(file.fd, &info) != 0) {
    throw FileError(FileError::Kind::Read, file.role, *file.path, errno);
  }
  // Another file renamed into its place leaves the open one untouched.
  std::optional<FileIdentity> named = IdentityOf(io_, *file.path);
  if (!FileSnapshot::Of(info).SameFileAndContent(*file.seen) || !named ||
      *named != file.seen->identity) {
    throw FileError(FileError::Kind::Changed, file.role, *file.path);
  }
}

LinePair PairReader::Read(const DifferenceIndex::LineStart& from, LineNumber line) {
  ExpectUnchanged(a_);
  ExpectUnchanged(b_);
  return {LineOf(a_, from.offset_a, line - from.line), LineOf(b_, from.offset_b, line - from.line)};
}

// The line `skip` lines after the one that starts at `offset`.
std::string PairReader::LineOf(const Opened& file, std::uint64_t offset, LineNumber skip) {
  const auto size = static_cast<std::uint64_t>(file.seen->size);
  auto piece = std::make_unique<unsigned char[]>(kPieceSize);
  std::string line;
  bool after_cr = false;  // an LF first in the next piece ends the same line
  for (std::uint64_t at = offset; at < size;) {
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, size - at));
    const ssize_t got = io_.Pread(file.fd, piece.get(), wanted, static_cast<off_t>(at));
    if (got < 0) throw FileError(FileError::Kind::Read, file.role, *file.path, errno);
    if (got == 0) break;
    const auto count = static_cast<std::size_t>(got);
    for (std::size_t i = 0; i < count;) {
      if (after_cr) {
        after_cr = false;
        if (piece[i] == '\n') {
          ++i;
          continue;
        }
      }
      const std::size_t stop = i + FindLineEnd(piece.get() + i, count - i);
      if (skip == 0) line.append(reinterpret_cast<const char*>(piece.get()) + i, stop - i);
      if (stop == count) break;
      if (skip == 0) return line;
      after_cr = piece[stop] == '\r';
      i = stop + 1;
      --skip;
    }
    at += count;
  }
  // The last line, without a line end; a line the index found is never missing.
  if (skip == 0) return line;
  throw FileError(FileError::Kind::Changed, file.role, *file.path);
}

}  // namespace verify
