#include "core/walk/line_pairs.h"

#include "core/kernels/first_difference.h"

namespace verify::line_pairs {

std::size_t FirstDifference(const char* a, const char* b, std::size_t size) {
  return verify::FirstDifference(a, b, size);
}

std::size_t SafeEnd(std::string_view bytes, std::size_t end) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (end > 0 && data[end - 1] == '\r') return end - 1;
  // From a byte that cannot lead, or from the start, lead bytes pair off;
  // an odd one out at the end leads a character that `end` cuts.
  std::size_t leads = 0;
  while (leads < end && cp932::IsLeadByte(data[end - 1 - leads])) ++leads;
  return end - leads % 2;
}

}  // namespace verify::line_pairs
