/*
 * Breaks each existing line of a text separately, filling it greedily with pieces that end at a
 * character of `ends`.
 */
#include "screens/platform/clause_breaks.h"

#include <QStringList>

namespace verify {
namespace {

// One line without breaks of its own, filled piece by piece.
QString BrokenLine(const QString& line, QStringView ends, const QFontMetricsF& metrics,
                   qreal width) {
  QString broken, current;
  qsizetype piece_start = 0;
  for (qsizetype at = 0; at < line.size(); ++at) {
    // The last character closes a piece too, so a tail without an end character is kept.
    if (!ends.contains(line[at]) && at + 1 < line.size()) continue;
    const QString piece = line.mid(piece_start, at + 1 - piece_start);
    piece_start = at + 1;
    // An empty line takes a piece of whatever width. With room for four characters, "あい。うえ。"
    // breaks after the first "。", since both pieces need six.
    if (!current.isEmpty() && metrics.horizontalAdvance(current + piece) > width) {
      broken += current + u'\n';
      current.clear();
    }
    current += piece;
  }
  return broken + current;
}

}  // namespace

QString BrokenAfter(const QString& text, QStringView ends, const QFontMetricsF& metrics,
                    qreal width) {
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) line = BrokenLine(line, ends, metrics, width);
  return lines.join(u'\n');
}

}  // namespace verify
