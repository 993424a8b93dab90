#include "screens/platform/qt_message_boxes.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "core/text/texts.h"
#include "screens/platform/app_icon.h"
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
  MakeRoomForTitle(box, request.title);
  box.exec();
  return box.clickedButton() == ok || !cancel ? Answer::OK : Answer::Cancel;
}

}  // namespace verify
