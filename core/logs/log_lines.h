// The lines of a saved log on their way to its output.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/io/aligned_buffer.h"
#include "core/logs/log_encoding.h"
#include "core/logs/log_writing.h"

namespace verify {

// Log lines gathered into pieces of a useful size for the output, in its
// encoding. Entries are formatted straight into the piece: no string grows
// per entry.
class LogLines {
 public:
  // Room enough for any one entry (three numbers of at most 20 digits, the
  // fixed texts, two characters), so that an entry needs one check only.
  static constexpr std::size_t kEntryRoom = 256;
  static constexpr std::size_t kDigitsRoom = 20;  // any LineNumber or Column

  explicit LogLines(LogOutput& out)
      : out_(out),
        piece_(std::make_unique<char[]>(kPieceSize + kEntryRoom)),
        end_(piece_.get()),
        encoder_(out.encoding(), [this](std::string_view bytes) { AppendEncoded(bytes); }) {}

  // Appends log lines in code page 932.
  void Append(std::string_view bytes) { encoder_.Write(bytes); }
  // Where an entry of at most kEntryRoom bytes, in the output's encoding, is
  // written; EntryDone(end) takes it. Fewer than kPieceSize bytes are ever
  // pending, so it fits.
  char* EntryStart() { return end_; }
  void EntryDone(char* end) { Took(end); }
  void Flush() {
    if (Used() > 0) out_.Write({piece_.get(), Used()});
    end_ = piece_.get();
  }
  // Writes out what is pending, the last of the log.
  void Finish() {
    encoder_.Finish();
    Flush();
  }
  // Writes out the first `size` bytes of `bytes`, a buffer of
  // OutputFile::kBufferSize in the output's encoding, after what is pending.
  void HandOn(AlignedBuffer& bytes, std::size_t size) {
    Flush();
    out_.Hand(bytes, size);
  }
  LogEncoding encoding() const { return out_.encoding(); }

  static char* Put(char* to, std::string_view bytes) {
    std::memcpy(to, bytes.data(), bytes.size());
    return to + bytes.size();
  }

  // The decimal digits of a count (never negative), two at a time from the
  // last; inline, since three are written for every entry.
  static char* ToDigits(char* to, std::int64_t number) {
    auto value = static_cast<std::uint64_t>(number);
    std::size_t length = 1;
    while (length < kDigitsRoom && value >= kPowersOfTen[length]) ++length;
    char* at = to + length;
    for (; value >= 100; value /= 100) {
      at -= 2;
      std::memcpy(at, &kDigitPairs[2 * (value % 100)], 2);
    }
    if (value >= 10) {
      std::memcpy(at - 2, &kDigitPairs[2 * value], 2);
    } else {
      at[-1] = static_cast<char>('0' + value);
    }
    return to + length;
  }

 private:
  static constexpr std::size_t kPieceSize = 256u << 10;
  static constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, kDigitsRoom> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
  }();
  static constexpr char kDigitPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  void AppendEncoded(std::string_view bytes) {
    if (bytes.size() > kPieceSize - Used()) {
      Flush();
      // A header longer than a piece (very long file names) goes on its own.
      if (bytes.size() > kPieceSize) {
        out_.Write(bytes);
        return;
      }
    }
    Took(Put(end_, bytes));
  }
  std::size_t Used() const { return static_cast<std::size_t>(end_ - piece_.get()); }
  void Took(char* end) {
    end_ = end;
    if (Used() >= kPieceSize) Flush();
  }

  LogOutput& out_;
  std::unique_ptr<char[]> piece_;
  char* end_;
  LogEncoder encoder_;  // of what is appended: a conversion is for one thread at a time
};

}  // namespace verify
