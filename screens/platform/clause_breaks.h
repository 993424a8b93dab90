// Lines of a message broken only where a sentence or a clause ends, never
// inside a word. Qt breaks Japanese between any two characters, so a box too
// narrow for a sentence would split a word in two ("実行してく／ださい。").
#pragma once

#include <QFontMetricsF>
#include <QString>
#include <QStringView>

namespace verify {

inline constexpr QStringView kSentenceEnds = u"。！？";
// A blank too: it stands between words.
inline constexpr QStringView kClauseEnds = u"。、！？： ";

// `text` with line breaks added after characters of `ends`, as few as keep
// each line within `width`; a stretch with no such place that is wider
// stays whole.
QString BrokenAfter(const QString& text, QStringView ends, const QFontMetricsF& metrics,
                    qreal width);

}  // namespace verify
