/*
 * Walks File A and File B in step and writes File A's lines to a new output, putting in the chosen
 * text where a decision exists. The decisions are ordered by line number, so one iterator moves
 * along with the line counter and nothing is looked up. Every mismatch throws before the output's
 * Close, so a failed run never reaches it.
 */
#include "core/review/reconciled_file.h"

#include "core/io/background_closes.h"
#include "core/io/input_file.h"
#include "core/io/output_file.h"
#include "core/review/decisions_file.h"
#include "core/review/line_texts.h"
#include "core/run/decisions_path.h"
#include "core/run/recorded_inputs.h"
#include "core/run/run_files.h"
#include "core/walk/line_reader.h"

namespace verify {

bool NamesFileOfTheRun(Io& io, const std::string& out, const std::string& file_a,
                       const std::string& file_b) {
  return NamesRunFile(io, out, file_a, file_b) || NamesSameFile(io, out, DecisionsPathFor(file_a));
}

LineNumber WriteReconciledFile(Io& io, const std::string& file_a, const std::string& file_b,
                               const Decisions& decisions, const std::string& out) {
  if (NamesFileOfTheRun(io, out, file_a, file_b)) throw OutputIsRunFile(out);
  InputFile a(io, file_a, FileRole::FileA);
  InputFile b(io, file_b, FileRole::FileB);
  ExpectDecisionsFor(decisions, ReviewedFileOf(file_a, a.opened()),
                     ReviewedFileOf(file_b, b.opened()));
  BackgroundCloses closes;  // outlives the output, which lets the file it replaces go through it
  OutputFile reconciled(io, out, FileRole::Reconciled, a.opened().mode, closes);
  a.ReadAhead();
  b.ReadAhead();

  auto next = decisions.lines.begin();
  LineNumber undecided = 0;
  std::string line_a, line_b;  // kept for every line, so that their room is made once
  for (LineNumber line = 1; !a.AtEnd(); ++line) {
    const std::string_view line_end = ReadLineKeepingEnd(a, line_a);
    ReadLine(b, line_b);  // Changed where File B has fewer lines
    if (next != decisions.lines.end() && next->first == line) {
      const Decision& decision = next->second;
      if (line_a != decision.line_a) throw ChangedLine(FileRole::FileA, file_a, line);
      if (line_b != decision.line_b) throw ChangedLine(FileRole::FileB, file_b, line);
      reconciled.Write(decision.Chosen());
      ++next;
    } else {
      if (!SameLineText(line_a, line_b)) ++undecided;
      reconciled.Write(line_a);
    }
    // Written for decided lines too, since the chosen text carries no line end.
    reconciled.Write(line_end);
  }
  if (!b.AtEnd()) throw FileError(FileError::Kind::Changed, FileRole::FileB, file_b);
  // A decision for a line that File A does not have.
  if (next != decisions.lines.end()) throw ChangedLine(FileRole::FileA, file_a, next->first);
  // Must come before Close: only then are the bytes just copied known to be those of the recorded
  // files.
  ExpectReadAsRecorded(a, a.opened());
  ExpectReadAsRecorded(b, b.opened());
  reconciled.Close();
  return undecided;
}

}  // namespace verify
