// The frame that every screen shares: a fixed client area given in twips, a
// title bar with the caption and the close command only, the program's icon,
// the screen font, and controls placed by their twips.
#pragma once

#include <QAccessible>
#include <QMargins>
#include <QWidget>
#include <initializer_list>
#include <string_view>

#include "core/run/comparison.h"
#include "screens/forms/twips.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace verify {

class ScreenFrame : public QWidget {
 public:
  ScreenFrame(Comparison& run, const char* name, std::string_view caption, TwipsSize client);

  // The Load event: centres the screen. Screens with more to do extend it.
  virtual void Load();
  // Called when the screen has been shown for the first time since it was
  // loaded: it is centred again if its frame turned out other than assumed.
  void FirstShown();
  // What assistive tools take the screen for: a dialog, a step that puts one
  // question or shows one stage. The first screen is the program's window.
  virtual QAccessible::Role AccessibleRole() const { return QAccessible::Dialog; }

  // The share of the stage that runs on this screen, if one does, from 0 to 1.
  virtual void ShowProgress(double) {}
  // Whether the operator may still give it input while the program works:
  // a screen on which a stage runs answers its cancel button and its close.
  virtual bool TakesInputWhileWorking() const { return false; }

 protected:
  QLabel* AddLabel(const char* name, std::string_view text, const TwipsRect& rect, qreal points);
  QPushButton* AddButton(const char* name, std::string_view caption, const TwipsRect& rect);
  QLineEdit* AddTextBox(const char* name, const TwipsRect& rect);
  // Read-only from the start: Qt keeps the first account of a box that it
  // gives assistive tools, asked for as soon as any text is set.
  QLineEdit* AddReadOnlyTextBox(const char* name, const TwipsRect& rect);
  void Place(QWidget& control, const char* name, const TwipsRect& rect);

  // The Tab order; the first control has the focus when the screen is first shown.
  void SetFocusOrder(std::initializer_list<QWidget*> order);
  // Every button takes Enter while it has the focus, so the default button is
  // the one that starts with it; this marks it as such.
  void SetDefaultButton(QPushButton* button);

  // Closing through the window frame ends the program.
  virtual void FrameClosed();
  // Asks whether to go on, from inside a stage's event processing; a second
  // press or close while the question is open is not asked again.
  void AskToContinue();

  void closeEvent(QCloseEvent* event) override;

  Comparison& run_;

 private:
  TwipsScale scale_;
  QMargins centred_with_;
  bool asking_ = false;
};

}  // namespace verify
