// The encodings a saved log may be written in. The log is built in code page
// 932; a layer between the log's content and its file converts it on the way.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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

}  // namespace verify
