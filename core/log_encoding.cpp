#include "log_encoding.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "cp932.h"

namespace verify {
namespace {

constexpr std::size_t kChunk = 64u << 10;
constexpr std::uint32_t kReplacement = 3u << 24 | 0xBDBFEF;  // U+FFFD in UTF-8

}  // namespace

// The UTF-8 of every coding, by lead << 8 | trail for a pair and byte << 8
// for one byte: up to three bytes, their count in the top byte, 0 where iconv
// does not convert the coding. Made once from iconv's conversion of each
// coding, the log is then converted a character at a time several times as
// fast as through iconv, on as many threads as make parts of it.
class Utf8Table {
 public:
  static const Utf8Table& Get() {
    static const Utf8Table table;
    return table;
  }
  const std::uint32_t* data() const { return utf8_.data(); }

 private:
  Utf8Table() {
    iconv_t handle = iconv_open("UTF-8", "CP932");
    if (handle == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("iconv cannot convert CP932 to UTF-8");
    }
    for (unsigned first = 0; first < 256; ++first) {
      Add(handle, first, 0, 1);
      if (!cp932::IsLeadByte(static_cast<unsigned char>(first))) continue;
      for (unsigned trail = 0; trail < 256; ++trail) {
        if (cp932::IsTrailByte(static_cast<unsigned char>(trail))) Add(handle, first, trail, 2);
      }
    }
    iconv_close(handle);
  }

  void Add(iconv_t handle, unsigned first, unsigned trail, std::size_t size) {
    char in_bytes[2] = {static_cast<char>(first), static_cast<char>(trail)};
    char out_bytes[8];
    char* in = in_bytes;
    char* out = out_bytes;
    std::size_t in_left = size, out_left = sizeof out_bytes;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    std::size_t result = iconv(handle, &in, &in_left, &out, &out_left);
    auto length = static_cast<std::uint32_t>(out - out_bytes);
    // A coding of code page 932 is in the Basic Multilingual Plane.
    if (result == static_cast<std::size_t>(-1) || in_left != 0 || length == 0 || length > 3) {
      return;
    }
    std::uint32_t packed = length << 24;
    for (std::uint32_t i = 0; i < length; ++i) {
      packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(out_bytes[i])) << (8 * i);
    }
    utf8_[first << 8 | trail] = packed;
  }

  std::array<std::uint32_t, 0x10000> utf8_{};
};

LogEncoder::LogEncoder(LogEncoding encoding, ByteSink next)
    : encoding_(encoding), next_(std::move(next)) {
  if (encoding_ == LogEncoding::ShiftJis) return;
  table_ = &Utf8Table::Get();
  converted_.resize(kChunk);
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
  next_("\xEF\xBF\xBD");
}

void LogEncoder::Convert(std::string_view bytes) {
  char* const start = converted_.data();
  for (std::size_t at = 0; at < bytes.size();) {
    // At most three bytes for each: a byte may become U+FFFD.
    std::string_view piece = bytes.substr(at, kChunk / 3);
    cp932::Recoded recoded = cp932::Recode(piece, table_->data(), kReplacement, start);
    if (recoded.end != start) next_({start, static_cast<std::size_t>(recoded.end - start)});
    at += recoded.read;
    if (recoded.read < piece.size() && at + 1 == bytes.size()) {
      carry_.assign(1, bytes[at]);  // a lead byte, whose trail byte comes with the next write
      return;
    }
  }
}

}  // namespace verify
