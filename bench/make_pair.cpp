// Writes a pair of code page 932 files of about the given size: lines of 40
// to 120 characters, ASCII mixed with kana and kanji, CR LF. File B equals
// File A except that the given per mille of lines differ in one or two
// characters (of the same width, so that the column counts still agree).
//
//   verify_bench_data FILE_A FILE_B MEGABYTES PER_MILLE [RANDOM_START]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
};

// A two-byte character: hiragana (82 9F..F1) or a first-level kanji (88 9F..97 FC).
void AppendWide(std::string& line, Random& random) {
  if (random.Below(3) == 0) {
    line += '\x82';
    line += static_cast<char>(0x9F + random.Below(0xF1 - 0x9F + 1));
  } else {
    unsigned lead = 0x89 + random.Below(0x97 - 0x89 + 1);
    unsigned trail = 0x40 + random.Below(0xFC - 0x40 + 1);
    if (trail == 0x7F) trail = 0x80;
    line += static_cast<char>(lead);
    line += static_cast<char>(trail);
  }
}

void AppendNarrow(std::string& line, Random& random) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,.-";
  line += kChars[random.Below(sizeof kChars - 1)];
}

// Changes one character of `line` at a random place to another of its width.
void Disturb(std::string& line, Random& random) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < line.size(); ++chars) i += static_cast<unsigned char>(line[i]) >= 0x81 ? 2 : 1;
  std::size_t target = random.Below(static_cast<unsigned>(chars));
  std::size_t i = 0;
  for (std::size_t c = 0; c < target; ++c) i += static_cast<unsigned char>(line[i]) >= 0x81 ? 2 : 1;
  if (static_cast<unsigned char>(line[i]) >= 0x81) {
    line[i + 1] = line[i + 1] == '\x9F' ? '\xA0' : '\x9F';
  } else {
    line[i] = line[i] == 'Q' ? 'R' : 'Q';
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: verify_bench_data FILE_A FILE_B MEGABYTES PER_MILLE [RANDOM_START]\n", stderr);
    return 1;
  }
  std::FILE* a = std::fopen(argv[1], "wb");
  std::FILE* b = std::fopen(argv[2], "wb");
  if (!a || !b) {
    std::perror("cannot create the files");
    return 1;
  }
  const std::uint64_t size = std::strtoull(argv[3], nullptr, 10) << 20;
  const unsigned per_mille = static_cast<unsigned>(std::atoi(argv[4]));
  Random random{argc > 5 ? std::strtoull(argv[5], nullptr, 10) | 1 : 88172645463325252ull};
  std::string line;
  for (std::uint64_t written = 0; written < size;) {
    line.clear();
    unsigned chars = 40 + random.Below(81);
    for (unsigned c = 0; c < chars; ++c) {
      if (random.Below(10) < 4) AppendWide(line, random); else AppendNarrow(line, random);
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), a);
    if (random.Below(1000) < per_mille) {
      line.resize(line.size() - 2);
      Disturb(line, random);
      if (random.Below(2) == 0) Disturb(line, random);
      line += "\r\n";
    }
    std::fwrite(line.data(), 1, line.size(), b);
    written += line.size();
  }
  if (std::fclose(a) != 0 || std::fclose(b) != 0) {
    std::perror("cannot write the files");
    return 1;
  }
  return 0;
}
