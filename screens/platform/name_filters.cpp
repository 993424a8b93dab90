#include "screens/platform/name_filters.h"

#include "screens/platform/qt_text.h"

namespace verify {
namespace {

QString QtPatterns(const QString& patterns) {
  QStringList list;
  for (QString pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
    pattern = pattern.trimmed();
    list.append(pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
  }
  return list.join(u' ');
}

// The description usually names its patterns already, as "Text (*.txt)";
// Qt reads the patterns from that last pair of brackets, so it is replaced.
QString WithoutNamedPatterns(QString description, const QString& patterns) {
  const QString named = QStringLiteral("(") + patterns + QStringLiteral(")");
  if (description.endsWith(named)) description.chop(named.size());
  return description.trimmed();
}

}  // namespace

QStringList NameFilters(std::string_view filter) {
  const QStringList parts = FromUtf8(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& patterns = parts[i + 1];
    const QString label = WithoutNamedPatterns(parts[i], patterns);
    const QString qt_patterns = QtPatterns(patterns);
    filters.append(label.isEmpty()
                       ? qt_patterns
                       : label + QStringLiteral(" (") + qt_patterns + QStringLiteral(")"));
  }
  return filters;
}

}  // namespace verify
