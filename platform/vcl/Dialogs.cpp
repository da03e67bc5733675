#include "platform/vcl/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "platform/vcl/Application.h"
#include "platform/vcl/GuiRuntime.h"
#include "platform/vcl/WidgetBinding.h"

namespace {

// The boxes' buttons.
constexpr char16_t kYes[] = u"Sí";
constexpr char16_t kNo[] = u"No";
constexpr char16_t kCancel[] = u"Cancelar";
constexpr char16_t kAccept[] = u"Aceptar";

DialogResponder& responder() {
  static DialogResponder current;
  return current;
}

QuestionResponder& questionResponder() {
  static QuestionResponder current;
  return current;
}

QString title() {
  return Application->Title().isEmpty() ? QString() : toQString(Application->Title());
}

// A question box with the buttons Sí, the default, and No.
struct QuestionBox {
  explicit QuestionBox(const UnicodeString& text)
      : box(QMessageBox::Question, title(), toQString(text), QMessageBox::NoButton,
            QApplication::activeWindow()),
        yes(box.addButton(QString::fromUtf16(kYes), QMessageBox::YesRole)),
        no(box.addButton(QString::fromUtf16(kNo), QMessageBox::NoRole)) {
    box.setDefaultButton(yes);
  }
  QMessageBox box;
  QPushButton* yes;
  QPushButton* no;
};

}  // namespace

bool Confirm(const UnicodeString& text) {
  if (responder()) return responder()(text);
  if (IsHeadless()) {
    WriteHeadless(text);
    return false;
  }
  QuestionBox question(text);
  question.box.setEscapeButton(question.no);
  question.box.exec();
  return question.box.clickedButton() == question.yes;
}

TQuestionAnswer AskYesNoCancel(const UnicodeString& text) {
  if (questionResponder()) return questionResponder()(text);
  if (responder()) return responder()(text) ? TQuestionAnswer::Yes : TQuestionAnswer::No;
  if (IsHeadless()) {
    WriteHeadless(text);
    return TQuestionAnswer::Yes;
  }
  QuestionBox question(text);
  QPushButton* cancel =
      question.box.addButton(QString::fromUtf16(kCancel), QMessageBox::RejectRole);
  question.box.setEscapeButton(cancel);
  question.box.exec();
  if (question.box.clickedButton() == question.yes) return TQuestionAnswer::Yes;
  if (question.box.clickedButton() == question.no) return TQuestionAnswer::No;
  return TQuestionAnswer::Cancel;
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
  box.addButton(QString::fromUtf16(kAccept), QMessageBox::AcceptRole);
  box.exec();
}

void SetDialogResponder(DialogResponder answer) { responder() = std::move(answer); }

void SetQuestionResponder(QuestionResponder answer) { questionResponder() = std::move(answer); }
