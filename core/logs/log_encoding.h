// The encodings a saved log may be written in. The log's texts are code
// page 932, converted on their way to the file; the entries, of which a log
// may hold one for every character, are made straight in the log's encoding.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/text/cp932.h"

namespace verify {

enum class LogEncoding { ShiftJis, Utf8 };

class Utf8Table;

// Where converted bytes go, piece by piece.
using ByteSink = std::function<void(std::string_view)>;

// Hands everything written to it on to `next` in the chosen encoding. Code
// page 932 passes unchanged; for UTF-8 each character is converted as iconv
// converts it, line ends stay CR LF, and a character that iconv does not
// convert becomes U+FFFD. A character split between two writes is converted
// whole.
class LogEncoder {
 public:
  LogEncoder(LogEncoding encoding, ByteSink next);
  LogEncoder(const LogEncoder&) = delete;
  LogEncoder& operator=(const LogEncoder&) = delete;

  void Write(std::string_view bytes);
  // Hands on a lead byte still waiting for its trail byte.
  void Finish();

 private:
  void Convert(std::string_view bytes);

  LogEncoding encoding_;
  ByteSink next_;
  const Utf8Table* table_ = nullptr;  // only for UTF-8
  std::string carry_;                 // a lead byte from the end of the last write
  std::string converted_;
};

// U+FFFD in UTF-8, and as the table of every coding's UTF-8 holds it.
inline constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
inline constexpr std::uint32_t kUtf8ReplacementPacked = 3u << 24 | 0xBDBFEF;

// Characters of code page 932 written in a log's encoding one by one, each as
// LogEncoder converts it where it stands in an entry: between texts that it
// cannot take as a trail byte.
class LogChars {
 public:
  explicit LogChars(LogEncoding encoding);

  // Writes `c` at `to`, which has room for three bytes, and returns its end;
  // nothing for a character of no bytes, where a line has ended.
  char* Put(char* to, const cp932::Char& c) const {
    if (utf8_ == nullptr) {
      std::memcpy(to, c.bytes, sizeof c.bytes);
      return to + c.size;
    }
    if (c.size == 0) return to;
    unsigned second = c.size == 2 ? c.bytes[1] : 0;
    return cp932::PutRecoded(to, utf8_[c.bytes[0] << 8 | second], kUtf8ReplacementPacked);
  }

 private:
  const std::uint32_t* utf8_ = nullptr;  // only for UTF-8
};

// A text of the program's own, given in UTF-8, in `encoding` as a log
// converted from code page 932 holds it.
std::string LogText(std::string_view text, LogEncoding encoding);

}  // namespace verify
