#include "core/logs/log_encoding.h"

#include <array>
#include <cstdint>

#include "core/text/cp932.h"

namespace verify {
namespace {

constexpr std::size_t kChunk = 64u << 10;

}  // namespace

// The UTF-8 of every coding, by lead << 8 | trail for a pair and byte << 8
// for one byte: up to three bytes, their count in the top byte, 0 where iconv
// does not convert the coding. Made once from the characters' keys, which are
// iconv's decoding of each coding; the differing characters of the entries
// are then looked up in it on as many threads as make parts of the log.
class Utf8Table {
 public:
  static const Utf8Table& Get() {
    static const Utf8Table table;
    return table;
  }
  const std::uint32_t* data() const { return utf8_.data(); }

 private:
  Utf8Table() {
    for (unsigned first = 0; first < 256; ++first) {
      auto lead = static_cast<unsigned char>(first);
      utf8_[first << 8] = Packed(cp932::CharKey({{lead, 0}, 1}));
      if (!cp932::IsLeadByte(lead)) continue;
      for (unsigned trail = 0; trail < 256; ++trail) {
        auto second = static_cast<unsigned char>(trail);
        if (!cp932::IsTrailByte(second)) continue;
        utf8_[first << 8 | trail] = Packed(cp932::CharKey({{lead, second}, 2}));
      }
    }
  }

  // The UTF-8 of a code point as the table holds it; 0 for a key beyond the
  // Basic Multilingual Plane, where every coding of code page 932 lies, and
  // for those of codings that do not decode, which lie beyond Unicode.
  static std::uint32_t Packed(std::uint32_t code) {
    if (code < 0x80) return 1u << 24 | code;
    if (code < 0x800) return 2u << 24 | (0xC0 | code >> 6) | (0x80 | (code & 0x3F)) << 8;
    if (code < 0x10000) {
      return 3u << 24 | (0xE0 | code >> 12) | (0x80 | (code >> 6 & 0x3F)) << 8 |
             (0x80 | (code & 0x3F)) << 16;
    }
    return 0;
  }

  std::array<std::uint32_t, 0x10000> utf8_{};
};

LogEncoder::LogEncoder(LogEncoding encoding, ByteSink next)
    : encoding_(encoding), next_(std::move(next)) {
  if (encoding_ == LogEncoding::ShiftJis) return;
  table_ = &Utf8Table::Get();
}

void LogEncoder::Write(std::string_view bytes) {
  if (encoding_ == LogEncoding::ShiftJis) {
    next_(bytes);
    return;
  }
  if (carry_.empty() || bytes.empty()) {
    Convert(bytes);
    return;
  }
  // The one character split between writes is joined; the rest goes as it is.
  carry_.append(bytes.substr(0, 1));
  std::string joined = std::move(carry_);
  carry_.clear();
  Convert(joined);
  Convert(bytes.substr(1));
}

void LogEncoder::Finish() {
  if (carry_.empty()) return;
  carry_.clear();
  next_(kUtf8Replacement);
}

void LogEncoder::Convert(std::string_view bytes) {
  // Made here, not with the encoder: the logs of parts have one each and
  // convert nothing, their entries being made in UTF-8 already.
  if (converted_.empty()) converted_.resize(kChunk);
  char* const start = converted_.data();
  for (std::size_t at = 0; at < bytes.size();) {
    // At most three bytes for each: a byte may become U+FFFD.
    std::string_view piece = bytes.substr(at, kChunk / 3);
    cp932::Recoded recoded = cp932::Recode(piece, table_->data(), kUtf8ReplacementPacked, start);
    if (recoded.end != start) next_({start, static_cast<std::size_t>(recoded.end - start)});
    at += recoded.read;
    if (recoded.read < piece.size() && at + 1 == bytes.size()) {
      carry_.assign(1, bytes[at]);  // a lead byte, whose trail byte comes with the next write
      return;
    }
  }
}

LogChars::LogChars(LogEncoding encoding) {
  if (encoding == LogEncoding::Utf8) utf8_ = Utf8Table::Get().data();
}

std::string LogText(std::string_view text, LogEncoding encoding) {
  std::string converted;
  LogEncoder encoder(encoding, [&](std::string_view bytes) { converted.append(bytes); });
  encoder.Write(cp932::Encode(text));
  encoder.Finish();
  return converted;
}

}  // namespace verify
