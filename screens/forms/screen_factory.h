// Makes the screen of the given name, with its design values.
#pragma once

#include <functional>
#include <memory>

#include "core/run/comparison.h"

namespace verify {

class ScreenFrame;

// `open_review` opens the review window, from the result screen.
std::unique_ptr<ScreenFrame> MakeScreen(Screen screen, Comparison& run,
                                        const std::function<void()>& open_review);

}  // namespace verify
