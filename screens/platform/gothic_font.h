// The one face of the whole program: "ＭＳ Ｐゴシック" asked for by name, with
// the proportional Japanese Gothic faces of the system behind it. fontconfig
// has no alias for that name, and its own choice for Japanese is a
// monospaced face: wide gaps after "。", and the digits in another face.
#pragma once

#include <QFont>

namespace verify {

QFont GothicFont(qreal points, bool bold);
// Regular 9 pt: the font of every widget that sets none of its own.
QFont ProgramFont();
// Makes ProgramFont the application's, so that the message boxes and the
// file dialogs are set in the face of the screens.
void UseGothicEverywhere();

}  // namespace verify
