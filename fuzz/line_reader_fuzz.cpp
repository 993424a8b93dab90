// Any bytes as File A, and File B as a copy with some bytes changed: the
// three stages' ways of reading yield the same lines, and the marked copy
// keeps File A's own bytes for every character it keeps.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "comparison.h"
#include "line_pairs.h"
#include "recorded_inputs.h"

namespace {

using namespace verify;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

// The obvious reading: CR LF, CR and LF each end a line.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      line += bytes[i];
      continue;
    }
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

class CollectingSink final : public EqualLinesSink {
 public:
  std::string bytes;
  void EqualLines(std::string_view piece, bool) override { bytes.append(piece); }
};

struct EndedProgram {};

class Headless final : public Services {
 public:
  Answer ShowMessage(std::string_view, MessageStyle, std::string_view) override {
    return Answer::OK;
  }
  void SetBusy(bool) override {}
  void PumpEvents() override {}
  void ShowProgress(double) override {}
  void LoadScreen(Screen) override {}
  void ShowScreen(Screen) override {}
  void HideScreen(Screen) override {}
  void UnloadScreen(Screen) override {}
  CommonDialog& cd1() override { Fail("no dialog expected"); }

 protected:
  void EndProgramNow() override { throw EndedProgram{}; }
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

std::string CharsOfLine(InputFile& file) {
  std::string line;
  for (cp932::Char c; file.NextChar(c);) line.append(c.view());
  return line;
}

// ReadLine, CountRemainingLines and the walk of the later stages over A.
void CheckReadings(const std::string& a, const std::string& path_a, const std::string& path_b) {
  std::vector<std::string> expected = SplitLines(a);

  InputFile by_line(SystemIo(), path_a);
  std::vector<std::string> read;
  for (std::string line; !by_line.AtEnd();) {
    by_line.ReadLine(line);
    read.push_back(line);
  }
  if (read != expected) Fail("ReadLine");

  InputFile counted(SystemIo(), path_a);
  if (counted.CountRemainingLines() != static_cast<LineNumber>(expected.size())) {
    Fail("CountRemainingLines");
  }

  InputFile walk_a(SystemIo(), path_a), walk_b(SystemIo(), path_b);
  Headless ui;
  Pacer pacer(ui, walk_a.size());
  std::vector<std::string> walked;
  while (!walk_a.AtEnd()) {
    CollectingSink sink;
    LineNumber skipped = SkipEqualLines(walk_a, walk_b, &sink, pacer);
    std::vector<std::string> equal = SplitLines(sink.bytes);
    if (static_cast<LineNumber>(equal.size()) != skipped) Fail("SkipEqualLines count");
    walked.insert(walked.end(), equal.begin(), equal.end());
    if (walk_a.AtEnd()) break;
    walked.push_back(CharsOfLine(walk_a));
    if (!walk_b.AtEnd()) CharsOfLine(walk_b);
  }
  if (walked != expected) Fail("SkipEqualLines and NextChar");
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t salt = data[0];
  std::string a(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string b = a;
  // Change some bytes, never into or out of a line end, so the line counts agree.
  for (std::size_t i = 0; i < b.size(); ++i) {
    if ((i * 7 + salt) % 13 != 0 || salt % 4 == 0) continue;
    char changed = static_cast<char>(b[i] ^ (1 + salt % 3));
    auto is_end = [](char c) { return c == '\r' || c == '\n'; };
    if (!is_end(b[i]) && !is_end(changed)) b[i] = changed;
  }
  std::string path_a = Folder() + "a.txt", path_b = Folder() + "b.txt";
  WriteFile(path_a, a);
  WriteFile(path_b, b);

  CheckReadings(a, path_a, path_b);

  Headless ui;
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
  } catch (const EndedProgram&) {
    Fail("the data comparison ended the program");
  }
  CheckMarkedCopy(a, b, ReadWhole(Folder() + "cmp_out.txt"));
  return 0;
}
