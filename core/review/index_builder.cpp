#include "core/review/index_builder.h"

#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "core/io/input_file.h"
#include "core/kernels/line_ends.h"
#include "core/run/recorded_inputs.h"
#include "core/text/cp932.h"
#include "core/walk/line_pairs.h"
#include "core/walk/parallel_walk.h"

namespace verify {
namespace {

// A part holds no more of File A than this, unless a line is longer: a line
// is then read from the part's start with no more than this to pass.
constexpr std::size_t kPartBytes = 64u << 10;
// A window is filled again only when it holds less than this: the rest then
// moved in front of the next block is small, instead of most of a block
// moved, and a few bytes read, for every part.
constexpr std::size_t kFillBelow = 2 * kPartBytes;

// The lines of a part that differ, by their place in the part, from 1; as
// the data comparison counts them: twins are one character, and a longer
// line of File B makes the pair differ.
class DifferingLines {
 public:
  static constexpr bool kLengthsOnly = false;

  explicit DifferingLines(std::vector<LineNumber>& found, LineNumber lines_before)
      : found_(found), done_(lines_before) {}

  void Equal(const EqualStretch& stretch) { done_ += stretch.LineEnds(); }
  void Chars(const cp932::Char& a, const cp932::Char& b) { differs_ |= !cp932::SameChar(a, b); }
  void Paired(const PairedColumns& columns) { differs_ |= columns.AnyDiffer(); }
  void LengthsDiffer() { differs_ = true; }
  void LineEnd() {
    ++done_;
    if (differs_) found_.push_back(done_);
    differs_ = false;
  }

 private:
  std::vector<LineNumber>& found_;
  LineNumber done_;
  bool differs_ = false;
};

// Moves the next line of `file`, with its line end if it has one, into
// `line`: for a line longer than a window, or the last one.
void TakeLine(InputFile& file, std::string& line) {
  line.clear();
  for (std::size_t size = file.Fill(InputFile::kBlockSize); size > 0;
       size = file.Fill(InputFile::kBlockSize)) {
    std::string_view window = file.Window();
    const std::size_t stop =
        FindLineEnd(reinterpret_cast<const unsigned char*>(window.data()), window.size());
    line.append(window.substr(0, stop));
    file.Consume(stop);
    if (stop == window.size()) continue;
    const bool cr = window[stop] == '\r';
    line.push_back(window[stop]);
    file.Consume(1);
    if (cr && file.Fill(1) > 0 && file.Window()[0] == '\n') {
      line.push_back('\n');
      file.Consume(1);
    }
    return;
  }
}

}  // namespace

IndexBuilder::IndexBuilder(Io& io, const ReviewedPair& pair, DifferenceIndex& index,
                           RunningWalk& running)
    : io_(io), pair_(pair), index_(index), running_(running) {
  running_.Began(*this);
  thread_ = std::thread([this] { Build(); });
}

IndexBuilder::~IndexBuilder() {
  StopAndJoin();
  running_.Ended();
}

void IndexBuilder::StopAndJoin() noexcept {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void IndexBuilder::Build() {
  try {
    InputFile a(io_, pair_.file_a, FileRole::FileA);
    InputFile b(io_, pair_.file_b, FileRole::FileB);
    ExpectAsRecorded(a, pair_.seen_a);
    ExpectAsRecorded(b, pair_.seen_b);
    DifferenceIndex::LineStart start;
    std::vector<LineNumber> differing;
    std::string long_a, long_b;
    while (!stopping_) {
      if (a.Fill(kFillBelow) == 0) break;
      b.Fill(kFillBelow);
      const std::string_view window_a = a.Window(), window_b = b.Window();
      std::optional<parallel_walk::Cut> cut =
          parallel_walk::CutBoth(window_a.substr(0, kPartBytes), window_b);
      if (!cut) cut = parallel_walk::CutBoth(window_a, window_b);
      differing.clear();
      DifferingLines found(differing, start.line - 1);
      LineNumber lines = 1;
      std::uint64_t size_a = 0, size_b = 0;
      if (cut) {
        InputChunk part_a(a.path(), a.role(),
                          reinterpret_cast<const unsigned char*>(window_a.data()), cut->a);
        InputChunk part_b(b.path(), b.role(),
                          reinterpret_cast<const unsigned char*>(window_b.data()), cut->b);
        line_pairs::Walk<DifferingLines>(part_a, part_b, found, nullptr).Run();
        a.Consume(cut->a);
        b.Consume(cut->b);
        lines = cut->lines;
        size_a = cut->a;
        size_b = cut->b;
      } else {
        // A line longer than a window, or the last line, taken whole.
        TakeLine(a, long_a);
        TakeLine(b, long_b);
        InputChunk part_a(a.path(), a.role(), reinterpret_cast<const unsigned char*>(long_a.data()),
                          long_a.size());
        InputChunk part_b(b.path(), b.role(), reinterpret_cast<const unsigned char*>(long_b.data()),
                          long_b.size());
        line_pairs::Walk<DifferingLines>(part_a, part_b, found, nullptr).Run();
        size_a = long_a.size();
        size_b = long_b.size();
      }
      index_.AddPart(start, lines, differing);
      start = {start.line + lines, start.offset_a + size_a, start.offset_b + size_b};
    }
    if (stopping_) return;
    ExpectReadAsRecorded(a, pair_.seen_a);
    ExpectReadAsRecorded(b, pair_.seen_b);
    index_.Finish();
  } catch (const FileError& failure) {
    index_.Fail(failure);
  } catch (const std::bad_alloc&) {
    // Reported as a file that could not be read for want of memory.
    index_.Fail(FileError(FileError::Kind::Read, FileRole::FileA, pair_.file_a, ENOMEM));
  }
}

}  // namespace verify
