// Finding where both files lay characters out alike, 64 bytes at a time,
// against stepping through the characters one by one.
#include "core/kernels/same_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/kernels/char_count.h"

namespace verify {
namespace {

using same_layout::Block;

// Random pairs of characters and line ends for both files, of every kind of
// byte that decides a character's size or a line end.
class TokenPairs {
 public:
  explicit TokenPairs(unsigned start) : random_(start) {}

  // One character or line end of File A, and File B's at the same place:
  // mostly alike, often differing in its bytes, now and then of another
  // size or kind.
  void Append(std::string& a, std::string& b) {
    std::string token = Token();
    a += token;
    switch (random_() % 16) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
        b += SameSize(token);
        break;
      case 5:
        b += Token();
        break;
      default:
        b += token;
    }
  }

 private:
  std::string Token() {
    static const char* const kEnds[] = {"\r\n", "\n", "\r"};
    static const unsigned char kSingles[] = {'a',  'b',  ' ',  0x80, 0xA0,
                                             0xB1, 0xDF, 0xFD, 0xFF, 0x1A};
    static const unsigned char kLeads[] = {0x81, 0x82, 0x87, 0x9F, 0xE0, 0xED, 0xFA, 0xFC};
    static const unsigned char kTrails[] = {0x40, 0x7E, 0x80, 0x9F, 0xA0, 0xFC, 0x81, 0xE0};
    switch (random_() % 8) {
      case 0:
        return kEnds[random_() % 3];
      case 1:
      case 2:
        return {static_cast<char>(kSingles[random_() % std::size(kSingles)])};
      case 3:  // a lead byte on its own, before a byte that cannot trail
        return {static_cast<char>(kLeads[random_() % std::size(kLeads)]), ' '};
      default:
        return {static_cast<char>(kLeads[random_() % std::size(kLeads)]),
                static_cast<char>(kTrails[random_() % std::size(kTrails)])};
    }
  }
  std::string SameSize(std::string token) {
    if (token[0] == '\r' || token[0] == '\n') return token;
    token.back() = token.back() == 'a' ? 'b' : token.back() == '\x40' ? '\x41' : 'a';
    if (token.size() == 2 && token[1] == 'a') token[1] = '\x41';
    return token;
  }

  std::mt19937 random_;
};

// The block as one step after another finds it.
Block Stepping(const unsigned char* a, const unsigned char* b, std::size_t first) {
  Block block;
  block.first = first;
  std::size_t at = first;
  auto line_end = [](const unsigned char* data, std::size_t at) -> std::size_t {
    if (data[at] == '\n') return 1;
    if (data[at] == '\r') return data[at + 1] == '\n' ? 2 : 1;
    return 0;
  };
  while (at < 64) {
    std::size_t end_a = line_end(a, at), end_b = line_end(b, at);
    std::size_t size_a = cp932::CharSize(a + at, 65 - at),
                size_b = cp932::CharSize(b + at, 65 - at);
    if (end_a != end_b || (end_a > 0 && a[at] != b[at]) || (end_a == 0 && size_a != size_b)) {
      block.parts = true;
      break;
    }
    if (end_a > 0) {
      block.line_ends |= 1ull << at;
      at += end_a;
      continue;
    }
    block.last_goes_on = at == 63 && size_a == 2;  // passed on its own
    if (!block.last_goes_on) {
      block.starts |= 1ull << at;
      if (a[at] != b[at] || (size_a == 2 && a[at + 1] != b[at + 1])) block.differing |= 1ull << at;
    }
    at += size_a;
  }
  block.size = block.parts ? at : 64;
  block.next_first = block.parts ? 0 : at - 64;
  return block;
}

TEST(SameLayout, BlocksAsSteppingFindsThem) {
  TokenPairs tokens(5);
  for (int round = 0; round < 1000; ++round) {
    std::string a, b;
    std::vector<std::size_t> places;  // where both begin a token, while they are in step
    while (a.size() < 200) {
      if (a.size() == b.size()) places.push_back(a.size());
      tokens.Append(a, b);
    }
    a.resize(200);
    b.resize(200);
    const auto* data_a = reinterpret_cast<const unsigned char*>(a.data());
    const auto* data_b = reinterpret_cast<const unsigned char*>(b.data());
    for (std::size_t place : places) {
      if (place + 67 > a.size()) break;
      Block from_place = Stepping(data_a + place, data_b + place, 0);
      // From one byte on inside a pair or a CR LF that both have, as from the block before.
      bool in_two =
          from_place.size > 1 && (from_place.starts & 2) == 0 && (from_place.line_ends & 2) == 0;
      for (std::size_t first : {0, 1}) {
        if (first == 1 && !in_two) continue;
        const unsigned char* at_a = data_a + place + first;
        const unsigned char* at_b = data_b + place + first;
        Block expected = Stepping(at_a, at_b, first);
        Block found = same_layout::Find(at_a, at_b, first);
        SCOPED_TRACE(::testing::PrintToString(a.substr(place + first, 65)) + " against " +
                     ::testing::PrintToString(b.substr(place + first, 65)) + " from " +
                     std::to_string(first));
        ASSERT_EQ(found.parts, expected.parts);
        ASSERT_EQ(found.size, std::max(expected.size, first));
        ASSERT_EQ(found.starts, expected.starts);
        ASSERT_EQ(found.line_ends, expected.line_ends);
        ASSERT_EQ(found.differing, expected.differing);
        ASSERT_EQ(found.last_goes_on, expected.last_goes_on);
        ASSERT_EQ(found.next_first, expected.next_first);
      }
    }
  }
}

}  // namespace
}  // namespace verify
