// The program's command line: files for the screens, or a run without them.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace verify {

struct CommandLine {
  enum class Action { Screens, Batch, Help, Version, Refused };
  Action action = Action::Screens;
  QStringList files;   // for the screens: File A, then File B, either may be missing
  BatchOptions batch;  // for Action::Batch
  QString refusal;     // why the command line was refused
  // A file manager's "open with" has no terminal to print to, so a refusal of
  // the screens' files is shown on screen too.
  bool refusal_for_screens = false;
};

// `arguments` as the program was given them, its name first. Names are
// bytes: the batch mode takes them as they are, and the screens refuse one
// that a QString cannot hold exactly rather than open another file.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

QString HelpText();
QString VersionText();

}  // namespace verify
