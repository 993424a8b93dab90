/*
 * Checks how numbered text files are opened, read, written and closed, and how CP932 bytes are
 * split into characters and compared. The reading tests write exact bytes into a temporary folder,
 * open the path under a number in a TextFiles, and take the lines through NextLine or
 * ReadAllLines; some open the path again under a second number to count lines from a fresh
 * position. The writing tests go through OpenReplacement, WriteText and CloseFile, in that order,
 * and then compare the bytes on disk. The character tests call the cp932 functions directly and
 * touch no file.
 */
#include "core/io/text_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "core/kernels/char_count.h"
#include "core/walk/line_reader.h"
#include "tests/support/temp_folder.h"

namespace verify {
namespace {

using ::testing::ElementsAreArray;
using testing::ReadFile;
using testing::TempFolder;

// Reading at the end of the input is expected to throw FileError, so an empty result means an
// empty line and not the end. A number with no open file is expected to throw std::logic_error
// instead.
std::string NextLine(TextFiles& files, int number) {
  std::string line;
  ReadLine(files.Input(number), line);
  return line;
}

// AtEnd has to be asked before each read, because a read at the end throws. An empty file
// therefore gives an empty vector, while a file holding only CR LF gives one empty line.
std::vector<std::string> ReadAllLines(TextFiles& files, int number) {
  std::vector<std::string> lines;
  while (!files.AtEnd(number)) lines.push_back(NextLine(files, number));
  return lines;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The bytes are a std::string so that they can hold a NUL, which then needs the constructor that
// takes a length.
struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument lookup and prints the short name instead of the raw bytes of
// the case.
void PrintTo(const LineCase& row, std::ostream* out) { *out << row.name; }

class LineEnds : public ::testing::TestWithParam<LineCase> {};

// Every way of reading lines sees the same lines.
TEST_P(LineEnds, ReadLineAndCountAgree) {
  TempFolder folder;
  std::string path = folder.Write("a.txt", GetParam().bytes);
  TextFiles files;
  files.OpenInput(path, 1);
  EXPECT_THAT(ReadAllLines(files, 1), ElementsAreArray(GetParam().lines));
  EXPECT_TRUE(files.AtEnd(1));
  EXPECT_THROW(NextLine(files, 1), FileError);

  // Number 1 now stands at its end, so the count needs a second number with its own position. Both
  // are still open when CloseAll is called.
  files.OpenInput(path, 2);
  EXPECT_EQ(CountRemainingLines(files.Input(2)), static_cast<LineNumber>(GetParam().lines.size()));
  files.CloseAll();
  EXPECT_FALSE(files.AnyOpen());
}

// CR LF is one line end; a CR or LF outside such a pair is one by itself. So "\r\n\r\n\n\r" splits
// into CR LF, CR LF, LF and CR, which makes four empty lines. 0x81 is a lead byte, but the CR
// after it is no trail byte and still ends the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(
        LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"NoFinalLineEnd", "a\r\nb", {"a", "b"}}, LineCase{"Empty", "", {}},
        LineCase{"OnlyCrLf", "\r\n", {""}}, LineCase{"LoneCr", "a\rb", {"a", "b"}},
        LineCase{"CrThenCrLf", "a\r\r\nb", {"a", "", "b"}},
        LineCase{"LoneLf", "a\nb\n", {"a", "b"}}, LineCase{"LfCr", "a\n\rb", {"a", "", "b"}},
        LineCase{"EmptyLines", "\r\n\r\n\n\r", {"", "", "", ""}},
        LineCase{"TwoByteWithLineEndBytesAsTrail", "\x81\x0d\n\x82\xa0", {"\x81", "\x82\xa0"}},
        LineCase{"NulAndEof", std::string("a\0b\x1a\r\n", 6), {std::string("a\0b\x1a", 4)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFiles, LinesCrossingBlocksReadWhole) {
  TempFolder folder;
  std::string long_line(InputFile::kBlockSize + 17, 'x');
  // A CR LF split across the first block boundary.
  std::string first(InputFile::kBlockSize - 1, 'y');
  // With a block of B bytes, the CR is at offset B-1 and the LF at offset B, so a reader that
  // forgets the CR at the boundary would see an extra empty line. The long line runs from B+1 to
  // 2B+17 and so reaches into the third block, which means it has to be joined from two pieces.
  std::string path = folder.Write("a.txt", first + "\r\n" + long_line + "\rz");
  TextFiles files;
  files.OpenInput(path, 1);
  EXPECT_THAT(ReadAllLines(files, 1), ElementsAreArray({first, long_line, std::string("z")}));
  // Counting has to handle the split CR LF as well: taking its halves for two line ends would give
  // 4.
  files.OpenInput(path, 2);
  EXPECT_EQ(CountRemainingLines(files.Input(2)), 3);
}

TEST(TextFiles, PeekSplitsTwoByteCharacters) {
  TempFolder folder;
  // Three two-byte characters, a lead byte without a trail, a half-width katakana.
  std::string path = folder.Write("a.txt", "\x82\xa0\x88\x9f\x81\x40\x81 \xb1\r\nnext");
  TextFiles files;
  files.OpenInput(path, 1);
  InputFile& file = files.Input(1);
  std::vector<std::string> chars;
  // Peek does not move the position; only Consume does, by the one or two bytes of the character
  // just seen. The loop stops at the CR LF, which Peek does not report as a Char, and leaves it
  // for ConsumeLineEnd.
  for (cp932::Char c; Peek(file, c) == NextInWindow::Char; file.Consume(c.size)) {
    chars.emplace_back(c.view());
  }
  // The space after the second 0x81 is no trail byte, so 0x81 comes out alone and the space
  // remains a character of its own.
  EXPECT_THAT(chars, ElementsAreArray({"\x82\xa0", "\x88\x9f", "\x81\x40", "\x81", " ", "\xb1"}));
  EXPECT_TRUE(ConsumeLineEnd(file));
  EXPECT_EQ(NextLine(files, 1), "next");
  EXPECT_EQ(cp932::CountChars("\x82\xa0\x88\x9f\x81\x40"), 3u);
}

TEST(TextFiles, UndecodableBytesRoundTrip) {
  TempFolder folder;
  std::string bytes = "\x80\xa0\xfd\xfe\xff\x85\x40\xeb\x40\x81";  // no mapping in the code page
  std::string path = folder.Write("a.txt", bytes + "\r\n");
  TextFiles files;
  files.OpenInput(path, 1);
  std::string line = NextLine(files, 1);
  files.OpenReplacement(folder / "out.txt", 3, FileRole::MarkedCopy, 0666);
  files.WriteText(3, line + "\r\n");
  // Closing by number puts the output in place. CloseAll alone would discard it, so it must come
  // after this call.
  files.CloseFile(3);
  files.CloseAll();
  EXPECT_EQ(ReadFile(folder / "out.txt"), bytes + "\r\n");
}

TEST(TextFiles, CharacterIdentity) {
  // Builds a character straight from its one or two bytes without any decoding, so that
  // undecodable codings can be compared too.
  auto make = [](std::string_view bytes) {
    cp932::Char c;
    c.size = static_cast<std::uint8_t>(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
      c.bytes[i] = static_cast<unsigned char>(bytes[i]);
    return c;
  };
  EXPECT_TRUE(cp932::SameChar(make("\xed\x40"), make("\xfa\x5c")));   // two codings of one kanji
  EXPECT_FALSE(cp932::SameChar(make("\x80"), make("\xa0")));          // undecodable, distinct
  EXPECT_FALSE(cp932::SameChar(make("\x85\x40"), make("\x85\x41")));  // unassigned pairs
  EXPECT_FALSE(cp932::SameChar(make("A"), make("\x82\x60")));         // half- and full-width A
  EXPECT_FALSE(cp932::SameChar(make("\x5c"), make("\x81\x5f")));      // backslash and full-width
  // These keys follow Microsoft's mapping: 0x815C is U+2015 and 0x8160 is U+FF5E, where other
  // Shift_JIS tables have U+2014 and U+301C. 0x7E stays the ASCII tilde.
  EXPECT_EQ(cp932::CharKey(make("\x81\x5c")), 0x2015u);
  EXPECT_EQ(cp932::CharKey(make("\x81\x60")), 0xFF5Eu);
  EXPECT_EQ(cp932::CharKey(make("\x7e")), 0x7Eu);
}

// Every coding against every other of its key: the first-byte table that
// spares most key lookups must never call two codings of one character
// different.
TEST(TextFiles, EveryTwinCodingIsOneCharacter) {
  std::map<std::uint32_t, std::vector<cp932::Char>> by_key;
  for (int first = 0; first < 256; ++first) {
    // A trail of -1 stands for the one-byte coding, which is kept for every first byte, even a
    // lead byte standing alone.
    for (int trail = -1; trail < 256; ++trail) {
      cp932::Char c;
      c.bytes[0] = static_cast<unsigned char>(first);
      c.bytes[1] = static_cast<unsigned char>(trail < 0 ? 0 : trail);
      c.size = trail < 0 ? 1 : 2;
      if (c.size == 2 && (!cp932::IsLeadByte(c.bytes[0]) || !cp932::IsTrailByte(c.bytes[1]))) {
        continue;
      }
      by_key[cp932::CharKey(c)].push_back(c);
    }
  }
  int twins = 0;
  for (const auto& [key, codings] : by_key) {
    // Later codings are compared with the first of their key, so a key with three codings adds 2
    // to twins and a key with one adds nothing.
    for (std::size_t i = 1; i < codings.size(); ++i, ++twins) {
      EXPECT_TRUE(cp932::SameChar(codings[0], codings[i])) << std::hex << key;
    }
  }
  // Without a lower bound the loop above would also pass if no two codings shared a key.
  EXPECT_GT(twins, 300);  // NEC and IBM rows both present
  // A zero entry means that no coding with this first byte has a twin, so the key lookup can be
  // skipped. A table without zeros would still compare correctly but spare nothing.
  EXPECT_EQ(cp932::TwinFirstBytes()['A'], 0);
  EXPECT_EQ(cp932::TwinFirstBytes()[0x82], 0);
}

TEST(TextFiles, EncodeMarksWhatTheCodePageLacks) {
  EXPECT_EQ(cp932::Encode("データ/a.txt"), "\x83\x66\x81\x5b\x83\x5e/a.txt");
  // The emoji takes four bytes in UTF-8 but becomes a single "?", and the stray 0xFF, which is not
  // valid UTF-8, becomes one as well.
  EXPECT_EQ(cp932::Encode("a\U0001F600b\xff"), "a?b?");
}

TEST(TextFiles, WritesExactlyTheBytesGivenOverALongerTarget) {
  TempFolder folder;
  std::string path = folder.Write("out.txt", "old content that is longer");
  TextFiles files;
  files.OpenReplacement(path, 3, FileRole::Log, 0666);
  files.WriteText(3, "");
  files.WriteText(3, "\r\n");
  files.WriteText(3, "x");
  files.CloseFile(3);
  EXPECT_EQ(ReadFile(path), "\r\nx");  // nothing of the longer old content
}

TEST(TextFiles, ReplacementOnlyReplacesWhenClosed) {
  TempFolder folder;
  std::string path = folder.Write("cmp_out.txt", "earlier result");
  TextFiles files;
  files.OpenReplacement(path, 3, FileRole::MarkedCopy, 0666);
  files.WriteText(3, "new\r\n");
  files.CloseAll();  // unfinished: discarded
  EXPECT_EQ(ReadFile(path), "earlier result");
  // A working file left behind under another name would show up here as a second entry.
  EXPECT_THAT(folder.Entries(), ElementsAreArray({"cmp_out.txt"}));

  files.OpenReplacement(path, 3, FileRole::MarkedCopy, 0666);
  files.WriteText(3, "new\r\n");
  files.CloseFile(3);
  EXPECT_EQ(ReadFile(path), "new\r\n");
  EXPECT_THAT(folder.Entries(), ElementsAreArray({"cmp_out.txt"}));
}

TEST(TextFiles, FileNumbers) {
  TempFolder folder;
  std::string path = folder.Write("a.txt", "1\r\n2\r\n");
  TextFiles files;
  files.OpenInput(path, 1);
  EXPECT_THROW(files.OpenInput(path, 1), std::logic_error);  // even for the same path
  // Inputs and outputs share one set of numbers, so an input blocks an output of the same number.
  EXPECT_THROW(files.OpenReplacement(folder / "x.txt", 1, FileRole::Log, 0666), std::logic_error);
  EXPECT_THROW(files.OpenInput(path, TextFiles::kOutput), std::logic_error);  // not for inputs
  files.OpenInput(path, 2);
  EXPECT_EQ(NextLine(files, 1), "1");
  EXPECT_EQ(NextLine(files, 2), "1");  // independent of number 1
  EXPECT_EQ(NextLine(files, 1), "2");
  files.CloseFile(1);
  files.OpenInput(path, 1);  // free again once closed
  EXPECT_EQ(NextLine(files, 1), "1");
  files.CloseAll();
  files.CloseAll();  // nothing open: nothing happens
  EXPECT_THROW(NextLine(files, 1), std::logic_error);
}

TEST(TextFiles, OnlyRegularFilesOpenForReading) {
  TempFolder folder;
  TextFiles files;
  // Caught by hand rather than with EXPECT_THROW, because the kind and the role in the error
  // matter too. The role follows from the number: 1 is File A and kFileB is File B.
  try {
    files.OpenInput(folder.path().string(), 1);
    FAIL() << "a folder opened";
  } catch (const FileError& error) {
    EXPECT_EQ(error.kind(), FileError::Kind::NotRegular);
    EXPECT_EQ(error.file(), FileRole::FileA);
  }
  try {
    files.OpenInput(folder / "missing.txt", TextFiles::kFileB);
    FAIL() << "a missing file opened";
  } catch (const FileError& error) {
    EXPECT_EQ(error.kind(), FileError::Kind::Open);
    EXPECT_EQ(error.file(), FileRole::FileB);
  }
  // /dev/null exists and can be opened, so it has to be refused for its type. Getting FileError
  // again for number 1 also shows that a failed open does not keep the number occupied.
  EXPECT_THROW(files.OpenInput("/dev/null", 1), FileError);
  EXPECT_THROW(files.OpenInput(folder / "missing.txt", 1), FileError);
  EXPECT_FALSE(files.AnyOpen());
}

}  // namespace
}  // namespace verify
