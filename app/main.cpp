// The program's entry, with no Qt in it: help, version, refusals and the
// batch mode answer here, at once; whatever shows screens is handed over to
// the screens' program.
#include "app/command_line.h"
#include "app/hand_over.h"
#include "app/without_screens.h"

int main(int argc, char** argv) {
  const verify::CommandLine line = verify::ParseCommandLine({argv, argv + argc});
  if (verify::NeedsScreens(line)) return verify::HandOverToScreens(argv);
  try {
    return verify::AnswerWithoutScreens(line);
  } catch (...) {
    return verify::TellUncaught();
  }
}
