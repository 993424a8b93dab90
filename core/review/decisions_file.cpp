/*
 * Turns the decisions of a review into tab-separated text and back, and checks them against the
 * two files they were made for. Saving composes the whole text in memory before it opens the
 * output, so a refused text is never partly written. Loading goes through one reader that holds
 * the current line and its number: the format line, both file lines and the lines per case come in
 * that order, then a seven-field line for each decision. Writer and reader share the keys, the
 * choice names and the escapes, so a change to one side needs the same change in the other.
 */
#include "core/review/decisions_file.h"

#include <charconv>
#include <vector>

#include "core/io/background_closes.h"
#include "core/io/input_file.h"
#include "core/io/output_file.h"
#include "core/text/cp932.h"
#include "core/text/texts.h"
#include "core/walk/line_reader.h"

namespace verify {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFileAKey = "file-a";
constexpr std::string_view kFileBKey = "file-b";
constexpr std::string_view kCaseLinesKey = "lines-per-case";
// The format line without its version number. The current format line starts with it too, so
// LoadDecisions compares the whole line first.
constexpr std::string_view kOtherVersionPrefix = "double-entry-verifier decisions ";
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kMostCaseLines = 32767;

struct ChoiceName {
  Choice choice;
  std::string_view name;
};
// Composed writes these names and DecisionIn looks them up, so renaming one makes files already
// saved fail with BadField.
constexpr ChoiceName kChoiceNames[] = {
    {Choice::FileA, "A"},
    {Choice::FileB, "B"},
    {Choice::Own, "own"},
};

// Bytes that an editor would not show as a character of the code page: the
// controls, the bytes the code page leaves unassigned, and a lead byte
// without its trail byte, which would take the next byte written as its own.
bool ShownEscaped(unsigned char b) {
  return b < 0x20 || b == 0x7F || b == 0x80 || b == 0xA0 || b >= 0xFD || cp932::IsLeadByte(b);
}

// A lead byte at the very end has no trail byte and is no pair; AppendEscaped then writes it as an
// escape.
bool StartsPair(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && cp932::IsLeadByte(static_cast<unsigned char>(text[at])) &&
         cp932::IsTrailByte(static_cast<unsigned char>(text[at + 1]));
}

// A field of the file: characters as they are, so that a kanji with a
// trail byte 0x5C stays whole; "\" itself, the tab that separates fields
// and the bytes ShownEscaped names are escaped.
void AppendEscaped(std::string& out, std::string_view text) {
  // Pairs are tested first, so only single bytes reach the escapes: the bytes 41 09 81 come out as
  // A, \t and \x81.
  for (std::size_t at = 0; at < text.size();) {
    if (StartsPair(text, at)) {
      out.append(text.substr(at, 2));
      at += 2;
      continue;
    }
    auto b = static_cast<unsigned char>(text[at++]);
    if (b == '\\') {
      out += "\\\\";
    } else if (b == '\t') {
      out += "\\t";
    } else if (ShownEscaped(b)) {
      out += "\\x";
      out += kHexDigits[b >> 4];
      out += kHexDigits[b & 0xF];
    } else {
      out += static_cast<char>(b);
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Walks the field by the same pair rule as AppendEscaped, so a trail byte 0x5C is copied with its
// lead byte and not taken for the start of an escape.
std::string Unescaped(std::string_view field, std::int64_t line) {
  std::string text;
  for (std::size_t at = 0; at < field.size();) {
    if (StartsPair(field, at)) {
      text.append(field.substr(at, 2));
      at += 2;
      continue;
    }
    if (field[at] != '\\') {
      text += field[at++];
      continue;
    }
    // For a backslash at the end of the field this is empty, matches none of the forms below and
    // ends in BadEscape.
    const std::string_view escape = field.substr(at + 1);
    if (escape.starts_with('\\')) {
      text += '\\';
      at += 2;
    } else if (escape.starts_with('t')) {
      text += '\t';
      at += 2;
    } else if (escape.size() >= 3 && escape[0] == 'x' && HexValue(escape[1]) >= 0 &&
               HexValue(escape[2]) >= 0) {
      // Exactly two digits are taken, so a digit that follows as text stays text: \x8F1 gives 8 *
      // 16 + 15 = 143, then the character 1.
      text += static_cast<char>(HexValue(escape[1]) << 4 | HexValue(escape[2]));
      at += 4;
    } else {
      throw DecisionsError(DecisionsError::Reason::BadEscape, line);
    }
  }
  return text;
}

bool HoldsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// The fields are views into the caller's text and last only as long as it does. There is one more
// field than there are tabs: an empty line gives one empty field, and a tab at the end gives an
// empty last one. Splitting before unescaping is sound because a tab within a text is written as
// \t and no trail byte has the value of a tab.
std::vector<std::string_view> FieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t tab; (tab = line.find('\t')) != line.npos; line.remove_prefix(tab + 1)) {
    fields.push_back(line.substr(0, tab));
  }
  fields.push_back(line);
  return fields;
}

template <typename Number>
Number NumberIn(std::string_view field, std::int64_t line, Number least) {
  Number number{};
  const char* end = field.data() + field.size();
  auto [stop, error] = std::from_chars(field.data(), end, number);
  // The number must fill the whole field: "12x" stops early, " 12" and "+12" do not parse, and a
  // value too large for Number sets the error.
  if (error != std::errc() || stop != end || field.empty() || number < least) {
    throw DecisionsError(DecisionsError::Reason::BadField, line);
  }
  return number;
}

void AppendFileLine(std::string& out, std::string_view key, const ReviewedFile& file) {
  out.append(key).append("\t");
  out.append(std::to_string(file.size)).append("\t");
  out.append(std::to_string(file.modified_ns)).append("\t");
  AppendEscaped(out, file.name);
  out.append(kLineEnd);
}

std::string Composed(const Decisions& decisions) {
  std::string out(kDecisionsFormat);
  out.append(kLineEnd);
  AppendFileLine(out, kFileAKey, decisions.file_a);
  AppendFileLine(out, kFileBKey, decisions.file_b);
  out.append(kCaseLinesKey).append("\t").append(std::to_string(decisions.case_lines));
  out.append(kLineEnd);
  // The lines come in the ascending order of their keys, which LoadDecisions insists on.
  for (const auto& [line, decision] : decisions.lines) {
    // AppendEscaped could write a CR as \x0D, but DecisionIn refuses such a text once decoded, so
    // it is refused here before it can make a file that does not load. The user is not among the
    // texts checked; a line end there is simply escaped.
    for (const std::string* text : {&decision.line_a, &decision.line_b, &decision.own}) {
      if (HoldsLineEnd(*text)) throw DecisionsError(DecisionsError::Reason::LineEndInText, 0);
    }
    out.append(std::to_string(line)).append("\t");
    for (const ChoiceName& choice : kChoiceNames) {
      if (choice.choice == decision.choice) out.append(choice.name).append("\t");
    }
    out.append(std::to_string(decision.time)).append("\t");
    AppendEscaped(out, decision.user);
    for (const std::string* text : {&decision.line_a, &decision.line_b, &decision.own}) {
      out.append("\t");
      AppendEscaped(out, *text);
    }
    out.append(kLineEnd);
  }
  return out;
}

// Reads the decisions file line by line, counting its lines for the errors.
class DecisionsReader {
 public:
  DecisionsReader(Io& io, const std::string& path) : file_(io, path, FileRole::Decisions) {}

  // Must succeed before the first line is used. It changes the text that fields already handed out
  // point into, so those are to be used up before the next call.
  bool Next() {
    if (file_.AtEnd()) return false;
    ReadLine(file_, text_);
    ++line_;
    return true;
  }
  const std::string& text() const { return text_; }
  std::int64_t line() const { return line_; }

  [[noreturn]] void Fail(DecisionsError::Reason reason) const {
    throw DecisionsError(reason, line_);
  }

  // The fields of the current line, which must be `count`.
  std::vector<std::string_view> Fields(std::size_t count) const {
    std::vector<std::string_view> fields = FieldsOf(text_);
    if (fields.size() != count) Fail(DecisionsError::Reason::BadField);
    return fields;
  }

  // The next line, which must start with `key` and have `count` fields.
  std::vector<std::string_view> Header(std::string_view key, std::size_t count) {
    // The missing line is the one after the last line read, hence the + 1.
    if (!Next()) throw DecisionsError(DecisionsError::Reason::MissingHeader, line_ + 1);
    std::vector<std::string_view> fields = FieldsOf(text_);
    // FieldsOf returns at least one field, so the first can be read before the count is checked. A
    // wrong key is a missing header, a right key with a wrong count a bad field.
    if (fields[0] != key) Fail(DecisionsError::Reason::MissingHeader);
    if (fields.size() != count) Fail(DecisionsError::Reason::BadField);
    return fields;
  }

  ReviewedFile File(std::string_view key) {
    std::vector<std::string_view> fields = Header(key, 4);
    // The braces evaluate from left to right, so a bad escape in the name is reported before a bad
    // size or time. The time may be negative, the size may not.
    return {Unescaped(fields[3], line_), NumberIn<off_t>(fields[1], line_, 0),
            NumberIn<std::int64_t>(fields[2], line_, INT64_MIN)};
  }

 private:
  InputFile file_;
  std::string text_;
  std::int64_t line_ = 0;
};

// Reads seven fields, a count the caller has already checked through Fields; fields[0], the line
// number, is left to the caller.
Decision DecisionIn(const std::vector<std::string_view>& fields, std::int64_t line) {
  Decision decision;
  const ChoiceName* choice = nullptr;
  for (const ChoiceName& named : kChoiceNames) {
    // The match is exact, including case: "a" or "Own" names no choice.
    if (named.name == fields[1]) choice = &named;
  }
  if (!choice) throw DecisionsError(DecisionsError::Reason::BadField, line);
  decision.choice = choice->choice;
  decision.time = NumberIn<std::int64_t>(fields[2], line, INT64_MIN);
  decision.user = Unescaped(fields[3], line);
  decision.line_a = Unescaped(fields[4], line);
  decision.line_b = Unescaped(fields[5], line);
  decision.own = Unescaped(fields[6], line);
  // Checked after unescaping, since \x0A passes as part of one line and becomes a line end only
  // when decoded.
  for (const std::string* text : {&decision.line_a, &decision.line_b, &decision.own}) {
    if (HoldsLineEnd(*text)) throw DecisionsError(DecisionsError::Reason::LineEndInText, line);
  }
  return decision;
}

std::string_view ReasonText(DecisionsError::Reason reason) {
  switch (reason) {
    case DecisionsError::Reason::NotDecisions:
      return texts::kNotDecisionsFile;
    case DecisionsError::Reason::OtherVersion:
      return texts::kDecisionsOtherVersion;
    case DecisionsError::Reason::MissingHeader:
      return texts::kDecisionsMissingHeader;
    case DecisionsError::Reason::BadField:
      return texts::kDecisionsBadField;
    case DecisionsError::Reason::BadEscape:
      return texts::kDecisionsBadEscape;
    case DecisionsError::Reason::LineEndInText:
      return texts::kDecisionsLineEndInText;
    case DecisionsError::Reason::OutOfOrder:
      return texts::kDecisionsOutOfOrder;
  }
  // Reached only by a value that is none of the enumerators.
  return texts::kDecisionsBadField;
}

// 2 s and 5 ns give 2000000005. Times before 1970 have negative seconds and give negative results.
std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

DecisionsError::DecisionsError(Reason reason, std::int64_t line)
    : std::runtime_error("decisions file does not read at line " + std::to_string(line)),
      reason_(reason),
      line_(line) {}

std::string DescribeDecisionsError(const DecisionsError& error) {
  std::string text;
  if (error.line() > 0) text = std::to_string(error.line()).append(texts::kDecisionsAtLine);
  return text.append(ReasonText(error.reason()));
}

std::string DecisionsPathFor(const std::string& file_a) {
  return file_a + std::string(texts::kDecisionsSuffix);
}

void SaveDecisions(Io& io, const std::string& path, const Decisions& decisions, mode_t permitted) {
  // Comes before the output is opened, so that a DecisionsError leaves nothing begun on disk.
  const std::string text = Composed(decisions);
  BackgroundCloses closes;  // outlives the file, which lets the one it replaces go through it
  OutputFile out(io, path, FileRole::Decisions, permitted, closes);
  out.Write(text);
  out.Close();
}

Decisions LoadDecisions(Io& io, const std::string& path) {
  DecisionsReader reader(io, path);
  if (!reader.Next() || reader.text() != kDecisionsFormat) {
    reader.Fail(reader.text().starts_with(kOtherVersionPrefix)
                    ? DecisionsError::Reason::OtherVersion
                    : DecisionsError::Reason::NotDecisions);
  }
  Decisions decisions;
  decisions.file_a = reader.File(kFileAKey);
  decisions.file_b = reader.File(kFileBKey);
  std::vector<std::string_view> case_lines = reader.Header(kCaseLinesKey, 2);
  decisions.case_lines = NumberIn<int>(case_lines[1], reader.line(), 1);
  // 32767 is still accepted, 32768 is not.
  if (decisions.case_lines > kMostCaseLines) reader.Fail(DecisionsError::Reason::BadField);
  while (reader.Next()) {
    std::vector<std::string_view> fields = reader.Fields(7);
    const LineNumber line = NumberIn<LineNumber>(fields[0], reader.line(), 1);
    // Equal numbers fail as well, so a line cannot be decided twice: 5 after 5 is refused just
    // like 4 after 5.
    if (!decisions.lines.empty() && line <= decisions.lines.rbegin()->first) {
      reader.Fail(DecisionsError::Reason::OutOfOrder);
    }
    // The order check above makes the end the right place for the new entry, so the hint spares a
    // search.
    decisions.lines.emplace_hint(decisions.lines.end(), line, DecisionIn(fields, reader.line()));
  }
  return decisions;
}

ReviewedFile ReviewedFileOf(const std::string& name, const FileSnapshot& now) {
  return {name, now.size, Nanoseconds(now.modified)};
}

ReviewedFile ReviewedFileOf(Io& io, const std::string& path, FileRole role) {
  struct stat info {};
  if (io.Stat(path.c_str(), &info) != 0) throw FileError(FileError::Kind::Open, role, path, errno);
  // A folder carries EISDIR as its error number; other things that are no regular file carry 0.
  if (!S_ISREG(info.st_mode)) {
    throw FileError(FileError::Kind::NotRegular, role, path, S_ISDIR(info.st_mode) ? EISDIR : 0);
  }
  return ReviewedFileOf(path, FileSnapshot::Of(info));
}

void ExpectDecisionsFor(const Decisions& decisions, const ReviewedFile& file_a,
                        const ReviewedFile& file_b) {
  const auto same = [](const ReviewedFile& recorded, const ReviewedFile& now) {
    return recorded.size == now.size && recorded.modified_ns == now.modified_ns;
  };
  if (!same(decisions.file_a, file_a)) {
    // The error names the file as it is called now, not by the name recorded with the decisions.
    throw FileError(FileError::Kind::Changed, FileRole::FileA, file_a.name);
  }
  if (!same(decisions.file_b, file_b)) {
    throw FileError(FileError::Kind::Changed, FileRole::FileB, file_b.name);
  }
}

}  // namespace verify
