// Makes the screen of the given name, with its design values.
#pragma once

#include <memory>

#include "core/run/comparison.h"

namespace verify {

class ScreenFrame;

std::unique_ptr<ScreenFrame> MakeScreen(Screen screen, Comparison& run);

}  // namespace verify
