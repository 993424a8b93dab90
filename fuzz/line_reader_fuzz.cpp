// Any bytes as File A, and File B as a copy with some bytes and line ends
// changed, after a long line across the first block's end or not: the
// stages' ways of reading yield the same lines, and the marked copy keeps
// File A's own bytes for every character it keeps.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/run/comparison.h"
#include "core/run/recorded_inputs.h"
#include "core/walk/line_pairs.h"
#include "core/walk/line_reader.h"
#include "tests/support/quiet_services.h"
#include "tests/support/split_lines.h"

namespace {

using namespace verify;
using testing::ProgramEnded;
using testing::QuietServices;
using testing::SplitLines;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

// File A's lines as the walk passes them on, and the lines whose lengths it
// finds unequal.
template <bool kLengths>
class Rebuilt {
 public:
  static constexpr bool kLengthsOnly = kLengths;

  void Equal(const EqualStretch& stretch) {
    std::string_view a = stretch.a();
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != '\r' && a[i] != '\n') {
        line_ += a[i];
        continue;
      }
      if (a[i] == '\r' && i + 1 < a.size() && a[i + 1] == '\n') ++i;
      LineEnd();
    }
  }
  void Chars(const cp932::Char& a, const cp932::Char&) { line_.append(a.view()); }
  void Paired(const PairedColumns& columns) { line_.append(columns.a()); }
  void LengthsDiffer() { unequal.push_back(static_cast<LineNumber>(lines.size()) + 1); }
  void LineEnd() {
    lines.push_back(line_);
    line_.clear();
  }

  std::vector<std::string> lines;
  std::vector<LineNumber> unequal;

 private:
  std::string line_;
};

const std::string& Folder() {
  static const std::string folder = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/line-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) Fail("mkdtemp");
    return pattern + "/";
  }();
  return folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One character after another, as the plain reading of the rules.
std::size_t CharCount(const std::string& line) {
  const auto* data = reinterpret_cast<const unsigned char*>(line.data());
  std::size_t count = 0;
  for (std::size_t i = 0; i < line.size(); ++count) i += cp932::CharSize(data + i, line.size() - i);
  return count;
}

// ReadLine, CountRemainingLines and the walk of the later stages over A.
void CheckReadings(const std::string& a, const std::string& path_a, const std::string& path_b) {
  std::vector<std::string> expected = SplitLines(a);

  InputFile by_line(SystemIo(), path_a, FileRole::FileA);
  std::vector<std::string> read;
  for (std::string line; !by_line.AtEnd();) {
    ReadLine(by_line, line);
    read.push_back(line);
  }
  if (read != expected) Fail("ReadLine");

  InputFile counted(SystemIo(), path_a, FileRole::FileA);
  if (CountRemainingLines(counted) != static_cast<LineNumber>(expected.size())) {
    Fail("CountRemainingLines");
  }

  // The walk in both of its modes: content rebuilds File A's lines; lengths
  // alone find the pairs of unequal length, content those where B's is longer.
  QuietServices ui;
  Pacer pacer(ui, a.size());
  std::vector<std::string> lines_b = SplitLines(ReadWhole(path_b));
  std::vector<LineNumber> unequal, b_longer;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::size_t chars_a = CharCount(expected[i]), chars_b = CharCount(lines_b.at(i));
    if (chars_a != chars_b) unequal.push_back(static_cast<LineNumber>(i) + 1);
    if (chars_a < chars_b) b_longer.push_back(static_cast<LineNumber>(i) + 1);
  }
  {
    InputFile walk_a(SystemIo(), path_a, FileRole::FileA),
        walk_b(SystemIo(), path_b, FileRole::FileB);
    Rebuilt<false> content;
    WalkLinePairs(walk_a, walk_b, content, pacer);
    if (content.lines != expected) Fail("the walk's lines of File A");
    if (content.unequal != b_longer) Fail("the walk's longer lines of File B");
  }
  {
    InputFile walk_a(SystemIo(), path_a, FileRole::FileA),
        walk_b(SystemIo(), path_b, FileRole::FileB);
    Rebuilt<true> lengths;
    WalkLinePairs(walk_a, walk_b, lengths, pacer);
    if (lengths.unequal != unequal) Fail("the walk's lines of unequal length");
  }
}

// Every character of a marked line is A's own bytes or "*".
void CheckMarkedCopy(const std::string& a, const std::string& b, const std::string& marked) {
  std::vector<std::string> lines_a = SplitLines(a), lines_b = SplitLines(b);
  std::vector<std::string> lines_out;
  for (std::size_t at = 0; at < marked.size();) {
    std::size_t end = marked.find("\r\n", at);
    if (end == std::string::npos) Fail("marked line without CR LF");
    lines_out.push_back(marked.substr(at, end - at));
    at = end + 2;
  }
  if (lines_out.size() != lines_a.size()) Fail("marked copy line count");
  for (std::size_t i = 0; i < lines_a.size(); ++i) {
    const std::string& line = lines_a[i];
    const std::string& out = lines_out[i];
    if (i < lines_b.size() && line == lines_b[i] && out != line) Fail("equal line not kept");
    std::size_t o = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(line.data());
    for (std::size_t c = 0; c < line.size();) {
      std::size_t size = cp932::CharSize(data + c, line.size() - c);
      if (out.compare(o, size, line, c, size) == 0) {
        o += size;
      } else if (o < out.size() && out[o] == '*') {
        ++o;
      } else {
        Fail("a kept character is not A's bytes");
      }
      c += size;
    }
    if (o != out.size()) Fail("marked line longer than A's");
  }
}

// File B as File A with some bytes changed, never into or out of a line
// end, and some line ends changed to CR LF, LF or CR, so that the lines
// still pair up.
std::string MutatedCopy(const std::string& a, std::uint8_t salt) {
  std::string b;
  std::size_t line = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c != '\r' && c != '\n') {
      char changed = static_cast<char>(c ^ (1 + salt % 3));
      bool change = (i * 7 + salt) % 13 == 0 && salt % 4 != 0;
      b += change && changed != '\r' && changed != '\n' ? changed : c;
      continue;
    }
    std::size_t end = c == '\r' && i + 1 < a.size() && a[i + 1] == '\n' ? 2 : 1;
    const char* const kEnds[] = {"\r\n", "\n", "\r"};
    const char* other_end = kEnds[(line + salt) % 3];
    // An LF after a CR would join two line ends into one.
    bool joins =
        (other_end[0] == '\n' && !b.empty() && b.back() == '\r') ||
        (other_end[0] == '\r' && other_end[1] == '\0' && i + end < a.size() && a[i + end] == '\n');
    if ((line++ * 5 + salt) % 7 == 0 && salt % 8 >= 4 && !joins) {
      b += other_end;
    } else {
      b.append(a, i, end);
    }
    i += end - 1;
  }
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t salt = data[0];
  std::string a(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string b = MutatedCopy(a, salt);
  if (salt & 0x80) {
    // A long line of two-byte characters in both files, so that what
    // follows crosses the end of the first block at a few bytes' offset,
    // and a character may be cut by it. In File B it may differ in every
    // character, so that the walk goes through it pair by pair.
    std::size_t prefix = InputFile::kCapacity - salt % 16;
    std::string line;
    if (salt & 0x40) line += 'x';
    while (line.size() < prefix) line += "\x88\x9f";
    line.resize(prefix);
    a.insert(0, line);
    if (salt & 0x20) std::replace(line.begin(), line.end(), '\x9f', '\xa0');
    b.insert(0, line);
  }
  std::string path_a = Folder() + "a.txt", path_b = Folder() + "b.txt";
  WriteFile(path_a, a);
  WriteFile(path_b, b);

  CheckReadings(a, path_a, path_b);

  QuietServices ui;
  Comparison run(ui);
  run.state.FileAPath = path_a;
  run.state.FileBPath = path_b;
  run.state.CaseLines = 1 + salt % 5;
  run.files.OpenInput(path_a, TextFiles::kFileA);
  run.files.OpenInput(path_b, TextFiles::kFileB);
  RecordOpenInputs(run);
  run.files.CloseAll();
  try {
    CompareData(run);
  } catch (const ProgramEnded&) {
    Fail("the data comparison ended the program");
  }
  if (ui.dialog.shown != 0) Fail("a dialog was shown");
  CheckMarkedCopy(a, b, ReadWhole(Folder() + "cmp_out.txt"));
  return 0;
}
