// Qt's own texts and formats in Japanese whatever the session's locale: the
// labels and buttons of the file dialogs and message boxes, and every
// default QLocale.
#pragma once

#include <QCoreApplication>

namespace verify {

// Installs Qt's Japanese translation into `app`, which keeps it. Returns
// false when the translation is not installed; Qt's texts stay English then.
bool SpeakJapanese(QCoreApplication& app);

}  // namespace verify
