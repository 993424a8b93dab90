/*
 * Builds a modal message box from a request and turns the button pressed into an answer. The
 * cancel button exists only for a question, and its null pointer otherwise decides both the Escape
 * button and the answer.
 */
#include "qt_message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "app_icon.h"
#include "qt_text.h"
#include "texts.h"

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

}  // namespace

Answer QtMessageBoxes::Run(const MessageRequest& request) {
  QMessageBox box;
  box.setWindowTitle(request.title);
  box.setWindowIcon(AppIcon());
  // Keeps a prompt that contains angle brackets from being taken for rich text.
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
  box.exec();
  // Without a cancel button every way of closing is OK; with one, everything but OK is Cancel.
  return box.clickedButton() == ok || !cancel ? Answer::OK : Answer::Cancel;
}

}  // namespace verify
