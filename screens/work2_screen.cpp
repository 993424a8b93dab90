#include "work2_screen.h"

#include "texts.h"

namespace verify {

// The bar sits in the free band between the text and the button.
Work2Screen::Work2Screen(Comparison& run)
    : ProgressScreen(run, {.name = "frmWork2",
                           .caption = texts::kWork2Caption,
                           .client = {3015, 1485},
                           .text_name = "txtNum2",
                           .text = {120, 240, 2655, 270},
                           .text_colour = QColor(),
                           .bar = {120, 630, 2655, 210},
                           .cancel_name = "cmdCancel3",
                           .cancel = {840, 960, 1455, 375}}) {}

}  // namespace verify
