// The program's command line: files for the screens, or a run without them.
// Read without Qt, so that what needs no screens starts without loading it.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace verify {

struct CommandLine {
  enum class Action { Screens, Batch, Help, Version, Refused };
  Action action = Action::Screens;
  // For the screens: File A, then File B, either may be missing; UTF-8.
  std::vector<std::string> files;
  BatchOptions batch;   // for Action::Batch
  std::string refusal;  // why the command line was refused, in UTF-8
  // A file manager's "open with" has no terminal to print to, so a refusal of
  // the screens' files is shown on screen too.
  bool refusal_for_screens = false;
};

// `arguments` as the program was given them, its name first. Names are
// bytes: the batch mode takes them as they are, and the screens refuse one
// that is not UTF-8, which they could not hold exactly, rather than open
// another file.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string VersionText();

}  // namespace verify
