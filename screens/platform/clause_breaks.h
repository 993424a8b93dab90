// Lines of a message broken only where a sentence or a clause ends ("。",
// "、", "！", "？", "：") or at a blank, never inside a word. Qt breaks
// Japanese between any two characters, so a box too narrow for a sentence
// would split a word in two ("実行してく／ださい。").
#pragma once

#include <QFontMetricsF>
#include <QString>

namespace verify {

// `text` with line breaks added at those places, as few as keep each line
// within `width`; a stretch with no such place that is wider stays whole.
QString BrokenAtClauses(const QString& text, const QFontMetricsF& metrics, qreal width);

}  // namespace verify
