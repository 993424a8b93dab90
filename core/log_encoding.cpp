#include "log_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "cp932.h"

namespace verify {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
constexpr std::size_t kChunk = 64u << 10;

iconv_t Handle(void* converter) { return static_cast<iconv_t>(converter); }

}  // namespace

LogEncoder::LogEncoder(LogEncoding encoding, ByteSink next)
    : encoding_(encoding), next_(std::move(next)) {
  if (encoding_ == LogEncoding::ShiftJis) return;
  iconv_t handle = iconv_open("UTF-8", "CP932");
  if (handle == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("iconv cannot convert CP932 to UTF-8");
  }
  converter_ = handle;
  converted_.resize(kChunk);
}

LogEncoder::~LogEncoder() {
  if (converter_) iconv_close(Handle(converter_));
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
  next_(kReplacement);
}

void LogEncoder::Convert(std::string_view bytes) {
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  while (in_left > 0) {
    char* out = converted_.data();
    std::size_t out_left = converted_.size();
    std::size_t result = iconv(Handle(converter_), &in, &in_left, &out, &out_left);
    int error = errno;
    if (out != converted_.data()) next_({converted_.data(), std::size_t(out - converted_.data())});
    if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    iconv(Handle(converter_), nullptr, nullptr, nullptr, nullptr);
    if (error == EINVAL) {  // a lead byte at the end; its trail byte comes with the next write
      carry_.assign(in, in_left);
      return;
    }
    std::size_t skip = cp932::CharSize(reinterpret_cast<const unsigned char*>(in), in_left);
    next_(kReplacement);
    in += skip;
    in_left -= skip;
  }
}

}  // namespace verify
