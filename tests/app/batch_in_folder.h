// The batch mode of the program run in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/temp_folder.h"

namespace verify::testing {

class BatchInFolder : public ::testing::Test {
 protected:
  // The program with --batch and `arguments`, in the folder, without a display.
  ProcessResult Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {VERIFIER_PROGRAM, "--batch"});
    return RunWithoutDisplay(arguments, folder.path().string());
  }
  TempFolder folder;
};

}  // namespace verify::testing
