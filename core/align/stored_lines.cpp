#include "core/align/stored_lines.h"

#include <algorithm>
#include <functional>

#include "core/kernels/line_ends.h"
#include "core/text/cp932.h"
#include "core/walk/line_reader.h"

namespace verify {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a, a byte at a time, for the bytes of a long line beyond its text,
// which come in pieces that fall differently in the two files.
std::uint64_t HashOn(std::uint64_t hash, std::string_view bytes) {
  for (unsigned char b : bytes) hash = (hash ^ b) * kFnvPrime;
  return hash;
}

// The longest start of `text` of at most `most` bytes that ends between
// two characters.
std::size_t WholeCharsWithin(std::string_view text, std::size_t most) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t next = at + cp932::CharSize(data + at, text.size() - at);
    if (next > most) break;
    at = next;
  }
  return at;
}

}  // namespace

void StoredLines::Take(std::string_view bytes, Line& line) {
  line.size += bytes.size();
  std::size_t room = kMostTextBytes + 1 - std::min(line.text_size, kMostTextBytes + 1);
  std::string_view kept = bytes.substr(0, room);
  text_.append(kept);
  line.text_size += kept.size();
  if (kept.size() < bytes.size()) line.hash = HashOn(line.hash, bytes.substr(kept.size()));
}

void StoredLines::Finish(Line& line) {
  if (line.text_size > kMostTextBytes) {
    // The text whole at once, by the library's hash, many bytes at a time.
    line.hash ^= std::hash<std::string_view>{}(std::string_view(text_).substr(line.offset));
    // One byte more than kept was taken, so that a character is never cut in two.
    line.text_size = WholeCharsWithin(std::string_view(text_).substr(line.offset), kMostTextBytes);
    text_.resize(line.offset + line.text_size);
  } else {
    // Lines held whole are told apart by their text.
    line.hash = 0;
  }
  lines_.push_back(line);
}

void StoredLines::ReadFrom(InputWindow& window) {
  Line line{text_.size(), 0, 0, kFnvOffset};
  for (;;) {
    std::string_view bytes = window.Window();
    std::size_t stop =
        FindLineEnd(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    Take(bytes.substr(0, stop), line);
    if (stop < bytes.size()) {
      window.Consume(stop);
      ConsumeLineEnd(window);
      break;
    }
    window.Consume(bytes.size());
    if (window.Fill(InputFile::kBlockSize) == 0) break;  // a last line without a line end
  }
  Finish(line);
}

void StoredLines::Append(std::string_view whole) {
  Line line{text_.size(), 0, 0, kFnvOffset};
  Take(whole, line);
  Finish(line);
}

void StoredLines::AppendFrom(const StoredLines& other, std::size_t i) {
  Line line = other.At(i);
  line.offset = text_.size();
  text_.append(other.Text(i));
  lines_.push_back(line);
}

void StoredLines::DropFront(std::size_t count) {
  if (count == 0) return;
  first_ += static_cast<LineNumber>(count);
  front_ += count;
  if (front_ == lines_.size()) {
    lines_.clear();
    text_.clear();
    front_ = 0;
    return;
  }
  if (front_ < lines_.size() - front_) return;
  std::size_t dropped_text = lines_[front_].offset;
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(front_));
  front_ = 0;
  text_.erase(0, dropped_text);
  for (Line& line : lines_) line.offset -= dropped_text;
}

}  // namespace verify
