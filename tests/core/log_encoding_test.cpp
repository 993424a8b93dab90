// The encoding layer of a saved log, fed in pieces split anywhere.
#include "core/logs/log_encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>

#include "core/text/cp932.h"

namespace verify {
namespace {

// Hands the bytes over `piece` at a time, the last piece shorter where they don't divide evenly.
// `piece` must be above zero or the loop never ends. Empty input reaches only Finish, which also
// settles a lead byte still waiting for its second half.
std::string Encoded(LogEncoding encoding, std::string_view bytes, std::size_t piece) {
  std::string out;
  LogEncoder encoder(encoding, [&](std::string_view converted) { out.append(converted); });
  for (std::size_t at = 0; at < bytes.size(); at += piece) encoder.Write(bytes.substr(at, piece));
  encoder.Finish();
  return out;
}

TEST(LogEncoding, EveryCharacterConvertedWholeHoweverThePiecesFall) {
  struct Row {
    const char* name;
    std::string sjis;
    std::string utf8;
  } rows[] = {
      {"text and line ends", cp932::Encode("漢字ｶﾅ abc\r\n\r\n"), "漢字ｶﾅ abc\r\n\r\n"},
      {"an unassigned pair is one character", "a\x85\x40z\r\n", "a\uFFFDz\r\n"},
      {"a lead byte before a line end", "a\x81\r\n", "a\uFFFD\r\n"},
      {"a lead byte at the very end", "ab\x81", "ab\uFFFD"},
      {"a lone trail-range byte", "\xA0\xFD", "\uFFFD\uFFFD"},
      {"nothing", "", ""},
  };
  for (const Row& row : rows) {
    // Pieces of one byte split every two-byte character; 1000 takes each row in one write.
    for (std::size_t piece : {1, 2, 3, 1000}) {
      EXPECT_EQ(Encoded(LogEncoding::Utf8, row.sjis, piece), row.utf8) << row.name << " " << piece;
      // Shift_JIS output is the input byte for byte, malformed bytes included.
      EXPECT_EQ(Encoded(LogEncoding::ShiftJis, row.sjis, piece), row.sjis) << row.name;
    }
  }
}

// iconv converting the whole stream, a character it cannot convert made
// U+FFFD: what a log in UTF-8 must be.
std::string ThroughIconv(std::string_view sjis) {
  iconv_t handle = iconv_open("UTF-8", "CP932");
  std::string out;
  char* in = const_cast<char*>(sjis.data());
  std::size_t in_left = sjis.size();
  while (in_left > 0) {
    char chunk[4096];
    char* to = chunk;
    std::size_t to_left = sizeof chunk;
    std::size_t result = iconv(handle, &in, &in_left, &to, &to_left);
    // Kept at once, as the append below may change errno.
    int error = errno;
    out.append(chunk, static_cast<std::size_t>(to - chunk));
    // On E2BIG only the chunk is full: iconv has moved `in` past what it converted, so the next
    // turn goes on from there.
    if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    out += "\uFFFD";
    std::size_t skip = cp932::CharSize(reinterpret_cast<const unsigned char*>(in), in_left);
    in += skip;
    in_left -= skip;
  }
  iconv_close(handle);
  return out;
}

TEST(LogEncoding, EveryCodingAsIconvConvertsIt) {
  std::string sjis;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      sjis += static_cast<char>(first);
      sjis += static_cast<char>(second);
      // The line end keeps a lead byte left over from one pair from joining the next pair's first
      // byte.
      sjis += "\r\n";
    }
  }
  std::mt19937 random(5);
  // Without line ends between them, a misread character can shift those after it.
  for (int i = 0; i < 200000; ++i) sjis += static_cast<char>(random());
  std::string expected = ThroughIconv(sjis);
  for (std::size_t piece : {7, 4096, 100000}) {
    // Compared as a bool, so that a failure doesn't print some 460,000 bytes.
    EXPECT_TRUE(Encoded(LogEncoding::Utf8, sjis, piece) == expected) << piece;
  }
}

TEST(LogEncoding, LargeLogsPassThroughInFull) {
  std::string sjis;
  for (int i = 0; i < 40000; ++i) sjis += cp932::Encode("行目の列数が違います。\r\n");
  std::string utf8;
  for (int i = 0; i < 40000; ++i) utf8 += "行目の列数が違います。\r\n";
  // 40000 lines of 24 bytes are 960,000 bytes: nine full pieces and one of 60,000.
  EXPECT_TRUE(Encoded(LogEncoding::Utf8, sjis, 100000) == utf8);
}

}  // namespace
}  // namespace verify
