#include "command_line.h"

#include <QCommandLineParser>
#include <algorithm>

#include "qt_text.h"
#include "texts.h"

namespace verify {
namespace {

struct Options {
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                          FromUtf8(texts::kHelpOption)};
  QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                             FromUtf8(texts::kVersionOption)};
  QCommandLineOption batch{QStringLiteral("batch"), FromUtf8(texts::kBatchOption)};
  QCommandLineOption lines_per_case{QStringLiteral("lines-per-case"),
                                    FromUtf8(texts::kLinesPerCaseOption),
                                    FromUtf8(texts::kLinesPerCaseValue)};
  QCommandLineOption log{QStringLiteral("log"), FromUtf8(texts::kLogOption),
                         FromUtf8(texts::kLogValue)};
  QCommandLineOption log_encoding{QStringLiteral("log-encoding"),
                                  FromUtf8(texts::kLogEncodingOption),
                                  FromUtf8(texts::kLogEncodingValue), QStringLiteral("shift_jis")};

  QList<const QCommandLineOption*> All() const {
    return {&help, &version, &batch, &lines_per_case, &log, &log_encoding};
  }
};

CommandLine Refused(const QString& reason) {
  CommandLine line;
  line.action = CommandLine::Action::Refused;
  line.refusal = reason;
  return line;
}

// Names as typed: "-h, --help".
QString Dashed(const QStringList& names) {
  QStringList dashed;
  for (const QString& name : names) {
    dashed.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
  }
  return dashed.join(QStringLiteral(", "));
}

// "-h, --help" or "--log <ファイル>".
QString NamesOf(const QCommandLineOption& option) {
  QString text = Dashed(option.names());
  if (!option.valueName().isEmpty()) text += QStringLiteral(" <") + option.valueName() + u'>';
  return text;
}

// Pads `text` to `columns` terminal columns; wide characters take two.
QString PaddedTo(const QString& text, int columns) {
  int width = 0;
  for (QChar c : text) width += c.unicode() >= 0x1100 ? 2 : 1;
  return text + QString(std::max(columns - width, 1), u' ');
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  const Options options;
  QCommandLineParser parser;
  for (const QCommandLineOption* option : options.All()) parser.addOption(*option);
  if (!parser.parse(arguments)) {
    if (!parser.unknownOptionNames().isEmpty()) {
      return Refused(FromUtf8(texts::kUnknownOption) + Dashed(parser.unknownOptionNames()));
    }
    return Refused(FromUtf8(texts::kBadCommandLine) + parser.errorText());
  }

  CommandLine line;
  if (parser.isSet(options.help)) {
    line.action = CommandLine::Action::Help;
    return line;
  }
  if (parser.isSet(options.version)) {
    line.action = CommandLine::Action::Version;
    return line;
  }
  line.files = parser.positionalArguments();
  if (line.files.size() > 2) {
    CommandLine refused = Refused(FromUtf8(texts::kTooManyFiles));
    refused.refusal_for_screens = !parser.isSet(options.batch);
    return refused;
  }
  if (!parser.isSet(options.batch)) {
    for (const QCommandLineOption* option :
         {&options.lines_per_case, &options.log, &options.log_encoding}) {
      if (parser.isSet(*option))
        return Refused(FromUtf8(texts::kOptionNeedsBatch) + NamesOf(*option));
    }
    return line;
  }

  if (line.files.size() != 2) return Refused(FromUtf8(texts::kBatchNeedsTwoFiles));
  const QString encoding = parser.value(options.log_encoding).toLower();
  if (encoding != QStringLiteral("shift_jis") && encoding != QStringLiteral("utf-8")) {
    return Refused(FromUtf8(texts::kBadLogEncoding));
  }
  line.action = CommandLine::Action::Batch;
  line.batch.file_a = ToUtf8(line.files[0]);
  line.batch.file_b = ToUtf8(line.files[1]);
  line.batch.case_lines = ToUtf8(parser.value(options.lines_per_case));
  if (parser.isSet(options.log)) line.batch.log_path = ToUtf8(parser.value(options.log));
  line.batch.log_encoding =
      encoding == QStringLiteral("utf-8") ? LogEncoding::Utf8 : LogEncoding::ShiftJis;
  return line;
}

QString HelpText() {
  const Options options;
  QString text = FromUtf8(texts::kUsage) + u'\n' + FromUtf8(texts::kOptionsHeading) + u'\n';
  for (const QCommandLineOption* option : options.All()) {
    text += QStringLiteral("  ") + PaddedTo(NamesOf(*option), 32) + option->description() + u'\n';
  }
  return text;
}

QString VersionText() {
  return FromUtf8(texts::kProgramName) + u' ' + QStringLiteral(VERIFIER_VERSION) + u'\n';
}

}  // namespace verify
