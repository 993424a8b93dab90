/*
 * Checks, cleans up for display and measures byte strings as UTF-8. SequenceAt decodes one
 * sequence, and the three public functions walk a text with it. Length 0 marks a malformed start:
 * IsUtf8 stops there, while the other two step one byte on, so their loops always end.
 */
#include "app/utf8.h"

#include <cstddef>
#include <cstdint>

namespace verify {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Sequence {
  std::size_t length = 0;  // 0: no well-formed sequence starts here
  std::uint32_t code_point = 0;
};

// The well-formed sequence that starts at `at`, by the table of the
// Unicode standard: the second byte's range depends on the first.
Sequence SequenceAt(std::string_view bytes, std::size_t at) {
  // Reads without a bounds check: `at` must lie inside `bytes`, and the later bytes may be read
  // only after the length check below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead};
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // These narrower ranges shut out overlong forms (after E0 and F0), surrogates (after ED) and
    // values past U+10FFFF (after F4).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (bytes.size() - at < length) return {};
  if (byte(1) < low || byte(1) > high) return {};
  // The mask keeps the lead's payload bits: 0x0F for length 3. E3 82 A2 gives 3, then 0xC2, then
  // 0x30A2.
  std::uint32_t code_point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code_point = code_point << 6 | (byte(i) & 0x3F);
  }
  return {length, code_point};
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = SequenceAt(bytes, at).length;
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string WithReplacements(std::string_view bytes) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = SequenceAt(bytes, at).length;
    if (length == 0) {
      text += kReplacement;
      ++at;
    } else {
      text += bytes.substr(at, length);
      at += length;
    }
  }
  return text;
}

int ColumnsOf(std::string_view utf8) {
  int columns = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const Sequence sequence = SequenceAt(utf8, at);
    // A malformed byte has code point 0 and so counts as one column.
    columns += sequence.code_point >= 0x1100 ? 2 : 1;
    at += sequence.length == 0 ? 1 : sequence.length;
  }
  return columns;
}

}  // namespace verify
