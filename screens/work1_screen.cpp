#include "work1_screen.h"

#include "texts.h"

namespace verify {

// The bar sits in the free band between the text and the button.
Work1Screen::Work1Screen(Comparison& run)
    : ProgressScreen(run, {.name = "frmWork1",
                           .caption = texts::kWork1Caption,
                           .client = {3345, 1425},
                           .text_name = "txtNum",
                           .text = {120, 240, 2895, 270},
                           .text_colour = Qt::black,
                           .bar = {120, 570, 2895, 210},
                           .cancel_name = "cmdCancel",
                           .cancel = {960, 840, 1455, 375}}) {}

}  // namespace verify
