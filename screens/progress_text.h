// The text box of a progress screen: "現在、比較中" on light grey, read-only
// and without a border.
#pragma once

#include <QColor>

class QLineEdit;

namespace verify {

// An invalid `text_colour` keeps the default one.
void ShowProgressText(QLineEdit& box, const QColor& text_colour = QColor());

}  // namespace verify
