#include "screens/platform/clause_breaks.h"

#include <QStringList>

namespace verify {
namespace {

bool EndsClause(QChar c) { return QStringView(u"。、！？： ").contains(c); }

// One line without breaks of its own, filled clause by clause.
QString BrokenLine(const QString& line, const QFontMetricsF& metrics, qreal width) {
  QString broken, current;
  qsizetype clause_start = 0;
  for (qsizetype at = 0; at < line.size(); ++at) {
    if (!EndsClause(line[at]) && at + 1 < line.size()) continue;
    const QString clause = line.mid(clause_start, at + 1 - clause_start);
    clause_start = at + 1;
    if (!current.isEmpty() && metrics.horizontalAdvance(current + clause) > width) {
      broken += current + u'\n';
      current.clear();
    }
    current += clause;
  }
  return broken + current;
}

}  // namespace

QString BrokenAtClauses(const QString& text, const QFontMetricsF& metrics, qreal width) {
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) line = BrokenLine(line, metrics, width);
  return lines.join(u'\n');
}

}  // namespace verify
