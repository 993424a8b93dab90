// The program's command line: files for the screens, or a run without them.
#pragma once

#include <QString>
#include <QStringList>

#include "batch_run.h"

namespace verify {

struct CommandLine {
  enum class Action { Screens, Batch, Help, Version, Refused };
  Action action = Action::Screens;
  QStringList files;   // for the screens: File A, then File B, either may be missing
  BatchOptions batch;  // for Action::Batch
  QString refusal;     // why the command line was refused
};

CommandLine ParseCommandLine(const QStringList& arguments);

QString HelpText();
QString VersionText();

}  // namespace verify
