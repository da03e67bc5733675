/*
 * Puts questions and messages to the user by the first route that applies: the responder if one is
 * set, WriteHeadless() when there is no display, otherwise a modal Qt box. Confirm() and
 * ShowMessage() share one static responder, so SetDialogResponder() switches both from the next
 * call on.
 */
#include "platform/vcl/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "platform/vcl/Application.h"
#include "platform/vcl/GuiRuntime.h"
#include "platform/vcl/WidgetBinding.h"

namespace {

DialogResponder& responder() {
  static DialogResponder current;
  return current;
}

QString title() {
  return Application->Title().isEmpty() ? QString() : toQString(Application->Title());
}

}  // namespace

bool Confirm(const UnicodeString& text) {
  if (responder()) return responder()(text);
  if (IsHeadless()) {
    WriteHeadless(text);
    return false;
  }
  QMessageBox box(QMessageBox::Question, title(), toQString(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  QPushButton* yes = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  // Compares the button itself, since the value exec() returns is not meaningful for custom
  // buttons. Escape counts as a click on No and gives false.
  return box.clickedButton() == yes;
}

void ShowMessage(const UnicodeString& text) {
  if (responder()) {
    responder()(text);
    return;
  }
  if (IsHeadless()) {
    WriteHeadless(text);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, title(), toQString(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
  box.exec();
}

void SetDialogResponder(DialogResponder answer) { responder() = std::move(answer); }
