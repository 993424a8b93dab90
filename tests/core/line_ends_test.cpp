// The vector scans of line ends against a plain byte-by-byte reading, on
// random bytes of every length around the sixteen-byte steps.
#include "core/kernels/line_ends.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace verify {
namespace {

// Every line end made CR LF, one byte at a time.
std::string PlainCrLf(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      out += "\r\n";
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (bytes[i] == '\n') {
      out += "\r\n";
    } else {
      out += bytes[i];
    }
  }
  return out;
}

std::size_t PlainBareLineEnd(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return i;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return i;
  }
  return bytes.size();
}

TEST(BareLineEnds, BareLineEndsFoundAndMadeCrLfAtEveryOffset) {
  std::mt19937 random(7);
  // Mostly CR LF, as in the files, with bare CRs and LFs among them.
  const std::string pieces[] = {"\r\n", "\r\n", "\r\n",     "\n",
                                "\r",   "x",    "\x82\xa0", "abcdefghijklmnopq"};
  for (int round = 0; round < 4000; ++round) {
    std::string bytes;
    std::size_t target = random() % 300;
    while (bytes.size() < target) bytes += pieces[random() % std::size(pieces)];
    // A CR at the end and an LF at the start stand alone, as in the walk's bytes.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(FindBareLineEnd(data, bytes.size()), PlainBareLineEnd(bytes));
    std::string out(2 * bytes.size() + 16, '?');
    std::size_t written =
        CopyWithCrLf(data, bytes.size(), reinterpret_cast<unsigned char*>(out.data()));
    out.resize(written);
    EXPECT_EQ(out, PlainCrLf(bytes));
    if (HasFailure()) return;
  }
}

// LF lines, and CR lines, of every length, with a CR LF, a line end of the
// other kind or a CR LF across a 32-byte step now and then: at every level
// this processor has, the wide copy and the copy from stretch to stretch
// that it hands the rest to among them.
TEST(BareLineEnds, LfAndCrLinesMadeCrLfByEitherCopy) {
  std::mt19937 random(3);
  for (const std::string line_end : {"\n", "\r"}) {
    const std::string other_end = line_end == "\n" ? "\r" : "\n";
    const std::string pieces[] = {line_end, line_end,   line_end, "a",
                                  "bc",     "\x82\xa0", "\r\n",   other_end};
    for (int round = 0; round < 3000; ++round) {
      std::string bytes;
      std::size_t target = random() % 400;
      // Few line ends of the other kind in most rounds.
      std::size_t kinds = round % 4 == 0 ? std::size(pieces) : std::size(pieces) - 1;
      while (bytes.size() < target) bytes += pieces[random() % kinds];
      SCOPED_TRACE(::testing::PrintToString(bytes));
      const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
      for (processor::Level level : processor::LevelsHere()) {
        std::string out(2 * bytes.size() + 16, '?');
        out.resize(
            CopyWithCrLf(level, data, bytes.size(), reinterpret_cast<unsigned char*>(out.data())));
        ASSERT_EQ(out, PlainCrLf(bytes));
      }
    }
  }
}

TEST(BareLineEnds, LongStretchesBetweenBareLineEnds) {
  std::string line(1000, 'y');
  std::string bytes = "\n" + line + "\n" + line + "\r" + line + "\r\n" + line + "\r";
  std::string out(2 * bytes.size() + 16, '?');
  out.resize(CopyWithCrLf(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                          reinterpret_cast<unsigned char*>(out.data())));
  EXPECT_EQ(out, PlainCrLf(bytes));
}

// The line ends of `bytes` up to the `most`-th, one byte at a time; a CR
// last in the bytes is left out.
LineEndsWithin PlainLineEndsUpTo(const std::string& bytes, std::int64_t most) {
  LineEndsWithin within;
  for (std::size_t i = 0; i < bytes.size() && within.count < most; ++i) {
    bool ends =
        bytes[i] == '\n' || (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] != '\n');
    if (!ends) continue;
    ++within.count;
    within.end = i + 1;
  }
  return within;
}

TEST(LineEndsUpTo, CountedAndFoundAsOneByteAtATimeWould) {
  std::mt19937 random(11);
  // CR LFs and LFs split by the 64-byte steps, lone CRs, and a CR last.
  const std::string pieces[] = {"\r\n", "\n", "\r", "ab", std::string(61, 'x'), "\x82\xa0"};
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    std::size_t size = random() % 700;
    while (bytes.size() < size) bytes += pieces[random() % std::size(pieces)];
    std::int64_t total = PlainLineEndsUpTo(bytes, INT64_MAX).count;
    for (std::int64_t most : {std::int64_t{1}, total / 2, total, total + 1, INT64_MAX}) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", most " << most);
      LineEndsWithin expected = PlainLineEndsUpTo(bytes, most);
      LineEndsWithin found = CountLineEndsUpTo(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               bytes.size(), most);
      ASSERT_EQ(found.count, expected.count);
      ASSERT_EQ(found.end, expected.end);
    }
  }
}

}  // namespace
}  // namespace verify
