// The obvious reading of a file's lines, to check the fast ones against:
// CR LF, CR and LF each end a line; a last line may go without an end.
#pragma once

#include <string>
#include <vector>

namespace verify::testing {

inline std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t stop = bytes.find_first_of("\r\n", start);
    if (stop == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, stop - start));
    start = stop + (bytes.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace verify::testing
