/*
 * Both fonts come from gothic_font, so the face is chosen there alone.
 */
#include "screens/forms/screen_fonts.h"

#include "screens/platform/gothic_font.h"

namespace verify {

QFont ScreenFont(qreal points) { return GothicFont(points, true); }

QFont DefaultScreenFont() { return ProgramFont(); }

}  // namespace verify
