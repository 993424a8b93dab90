// The program's character tables against the reference's iconv on every code
// of code page 932: how each pair of bytes splits into characters, and which
// characters are one, each code against every other.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/kernels/char_count.h"
#include "core/text/cp932.h"
#include "tests/support/reference_compare.h"

namespace verify {
namespace {

namespace reference = testing::reference;

std::string Hex(const std::string& bytes) {
  std::ostringstream out;
  out << std::hex;
  for (unsigned char b : bytes) out << (b < 0x10 ? "0" : "") << static_cast<int>(b);
  return out.str();
}

// Collects the codes on which the two disagree, the first few by name.
struct Disagreements {
  std::size_t count = 0;
  std::string first;

  void Add(const std::string& what) {
    if (count++ < 10) first += "\n  " + what;
  }
};

std::string Bytes(int first, int second) {
  return {static_cast<char>(first), static_cast<char>(second)};
}

// Every byte taken after a lead byte trails some pair that iconv decodes:
// the reference's trail bytes are the code page's, not only written out.
TEST(ReferenceCharacters, TrailBytesAreThoseOfPairsIconvDecodes) {
  for (int second = 0; second < 256; ++second) {
    bool taken = false, decoded = false;
    for (int first = 0; first < 256; ++first) {
      std::vector<reference::Character> chars = reference::SplitCharacters(Bytes(first, second));
      taken |= chars.size() == 1;
      decoded |= chars.size() == 1 && !chars[0].decoded.empty();
    }
    EXPECT_EQ(taken, decoded) << std::hex << second;
  }
}

// All 65,536 pairs of bytes, as the start of a line and as a whole line.
TEST(ReferenceCharacters, EveryPairOfBytesSplitsAsTheReferenceSplitsIt) {
  Disagreements sizes, counts;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      std::string bytes = Bytes(first, second);
      std::vector<reference::Character> chars = reference::SplitCharacters(bytes);
      std::size_t size =
          cp932::CharSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
      if (size != chars[0].bytes.size()) sizes.Add(Hex(bytes) + ": " + std::to_string(size));
      std::size_t count = cp932::CountChars(bytes);
      if (count != chars.size()) counts.Add(Hex(bytes) + ": " + std::to_string(count));
    }
  }
  EXPECT_EQ(sizes.count, 0u) << "first characters of other sizes:" << sizes.first;
  EXPECT_EQ(counts.count, 0u) << "other counts of characters:" << counts.first;
}

// Every single byte, a lead byte last in its line among them, and every pair
// the reference takes as one character, each against every other: twins,
// unassigned pairs and rejected bytes alike.
TEST(ReferenceCharacters, EveryCodeComparesWithEveryOtherAsTheReferenceSays) {
  std::vector<reference::Character> codes;
  for (int first = 0; first < 256; ++first) {
    codes.push_back(reference::SplitCharacters(Bytes(first, 0).substr(0, 1)).at(0));
    for (int second = 0; second < 256; ++second) {
      std::vector<reference::Character> chars = reference::SplitCharacters(Bytes(first, second));
      if (chars.size() == 1) codes.push_back(chars[0]);
    }
  }
  std::vector<cp932::Char> product;
  for (const reference::Character& code : codes) {
    cp932::Char c;
    c.size = static_cast<std::uint8_t>(code.bytes.size());
    for (std::size_t i = 0; i < code.bytes.size(); ++i) {
      c.bytes[i] = static_cast<unsigned char>(code.bytes[i]);
    }
    product.push_back(c);
  }

  Disagreements disagreements;
  std::size_t twins = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    for (std::size_t j = 0; j < codes.size(); ++j) {
      bool same = reference::SameCharacter(codes[i], codes[j]);
      twins += same && i != j;
      if (cp932::SameChar(product[i], product[j]) != same) {
        disagreements.Add(Hex(codes[i].bytes) + " and " + Hex(codes[j].bytes) +
                          (same ? " are one" : " differ"));
      }
    }
  }
  EXPECT_EQ(disagreements.count, 0u) << "compared otherwise:" << disagreements.first;
  EXPECT_GT(twins, 700u);  // the NEC and IBM rows, each pair both ways round
}

}  // namespace
}  // namespace verify
