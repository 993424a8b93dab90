#include "screens/platform/qt_message_boxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "core/text/texts.h"
#include "screens/platform/app_icon.h"
#include "screens/platform/clause_breaks.h"
#include "screens/platform/qt_text.h"

namespace verify {
namespace {

QMessageBox::Icon IconOf(MessageStyle style) {
  switch (style) {
    case MessageStyle::Question:
      return QMessageBox::Question;
    case MessageStyle::Warning:
      return QMessageBox::Warning;
    case MessageStyle::Information:
      break;
  }
  return QMessageBox::Information;
}

// Qt sizes a message box by its text alone, so a title longer than the text
// would be cut short in the title bar; room is made for it, with some for
// the icon and the buttons of the frame.
void MakeRoomForTitle(QMessageBox& box, const QString& title) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const int width = box.fontMetrics().horizontalAdvance(title) + 120;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

// Qt makes a box as wide as its text up to half a screen, at most 500
// pixels, and beyond it wraps the text at that width between any two
// characters. Instead a line wider than that is broken where its sentences
// end, and one that is then still too wide for the widest box Qt makes
// where its clauses end; the box is kept as wide as its widest line.
void FitTextWithoutSplittingWords(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!grid || !label) return;
  // The margins, the icon and the gap beside it; the text does not wrap yet.
  const int beside_text = grid->totalMinimumSize().width() - label->minimumSizeHint().width();
  const int screen_width = box.screen()->availableGeometry().width();
  const int comfortable = std::min(screen_width / 2, 500) - beside_text;
  const int widest_box = screen_width <= 1024 ? screen_width : std::min(screen_width - 480, 1000);
  const int room = widest_box - beside_text;
  const QFontMetricsF metrics(label->font());
  const QString text = BrokenAfter(BrokenAfter(box.text(), kSentenceEnds, metrics, comfortable),
                                   kClauseEnds, metrics, room);
  box.setText(text);
  qreal widest = 0;
  for (const QString& line : text.split(u'\n')) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  label->setMinimumWidth(std::min(room, static_cast<int>(std::ceil(widest)) + 1));
}

}  // namespace

Answer QtMessageBoxes::Run(const MessageRequest& request) {
  QMessageBox box;
  box.setWindowTitle(request.title);
  box.setWindowIcon(AppIcon());
  box.setTextFormat(Qt::PlainText);
  box.setText(request.prompt);
  box.setIcon(IconOf(request.style));
  QPushButton* ok = box.addButton(FromUtf8(texts::kOk), QMessageBox::AcceptRole);
  QPushButton* cancel = nullptr;
  if (request.style == MessageStyle::Question) {
    cancel = box.addButton(FromUtf8(texts::kCancel), QMessageBox::RejectRole);
  }
  box.setDefaultButton(ok);
  box.setEscapeButton(cancel ? cancel : ok);
  FitTextWithoutSplittingWords(box);
  MakeRoomForTitle(box, request.title);
  box.exec();
  return box.clickedButton() == ok || !cancel ? Answer::OK : Answer::Cancel;
}

}  // namespace verify
