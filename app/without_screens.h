// What the program answers without its screens: help, version, a refused
// command line, the batch mode, and the screens' refusal to start where
// there is no display. None of it needs Qt.
#pragma once

#include <string_view>

#include "app/command_line.h"

namespace verify {

// True when the screens are to start, for their files or to show why those
// were refused, and a display is there to show them on.
bool NeedsScreens(const CommandLine& line);

// The refusal and where to find help, on standard error.
void PrintRefusal(std::string_view refusal);

// Answers every command line that NeedsScreens does not take; returns the
// exit status.
int AnswerWithoutScreens(const CommandLine& line);

// Inside a catch block: tells what was thrown outside any stage (a stage
// tells its own) and returns the status of trouble.
int TellUncaught();

}  // namespace verify
