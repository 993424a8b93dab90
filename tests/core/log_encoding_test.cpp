// The encoding layer of a saved log, fed in pieces split anywhere.
#include "log_encoding.h"

#include <gtest/gtest.h>

#include "cp932.h"

namespace verify {
namespace {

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
    for (std::size_t piece : {1, 2, 3, 1000}) {
      EXPECT_EQ(Encoded(LogEncoding::Utf8, row.sjis, piece), row.utf8) << row.name << " " << piece;
      EXPECT_EQ(Encoded(LogEncoding::ShiftJis, row.sjis, piece), row.sjis) << row.name;
    }
  }
}

TEST(LogEncoding, LargeLogsPassThroughInFull) {
  std::string sjis;
  for (int i = 0; i < 40000; ++i) sjis += cp932::Encode("行目の列数が違います。\r\n");
  std::string utf8;
  for (int i = 0; i < 40000; ++i) utf8 += "行目の列数が違います。\r\n";
  EXPECT_EQ(Encoded(LogEncoding::Utf8, sjis, 100000), utf8);
}

}  // namespace
}  // namespace verify
