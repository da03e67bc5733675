/*
 * Keeps a one-line edit control and its QLineEdit in step. A typed character passes through
 * pressKey first; the text that results comes back through textFromWidget into setText, which cuts
 * it, stores it and runs OnChange. In the other direction, syncWidget writes the control's state
 * to the widget.
 */
#include "platform/vcl/Edit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/vcl/WidgetBinding.h"

class EditWidget : public Bound<QLineEdit> {
 public:
  EditWidget(TEdit* edit, QWidget* parent) : Bound<QLineEdit>(edit, parent), edit_(edit) {
    // textEdited fires for the user's edits only, so the setText in syncWidget does not come back
    // here.
    connect(this, &QLineEdit::textEdited, this, [edit](const QString& text) {
      RunUserAction([&] { edit->textFromWidget(fromQString(text)); });
    });
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const QString text = event->text();
    // Backspace, arrows and other keys without a printable character skip OnKeyPress.
    if (text.size() == 1 && text[0].isPrint()) {
      bool take = true;
      RunUserAction([&] { take = edit_->pressKey(text[0].unicode()); });
      if (!take) {
        event->accept();
        return;
      }
    }
    Bound<QLineEdit>::keyPressEvent(event);
  }

 private:
  TEdit* edit_;
};

TEdit::TEdit(TComponent* owner) : TWinControl(owner) { setBounds(0, 0, 121, 21); }

TEdit::~TEdit() = default;

void TEdit::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  changed();
}

void TEdit::setMaxLength(int maxLength) {
  maxLength_ = std::max(maxLength, 0);
  if (maxLength_ > 0 && Text().length() > maxLength_) setText(Text().substr(0, maxLength_));
  changed();
}

bool TEdit::pressKey(char16_t key) {
  if (OnKeyPress) OnKeyPress(this, key);
  return key != 0;
}

void TEdit::setText(const UnicodeString& text) {
  // With a limit of 3, "abcd" becomes "abc"; if the text is already "abc", OnChange does not run.
  const UnicodeString cut = maxLength_ > 0 ? text.substr(0, maxLength_) : text;
  if (cut == Text()) return;
  TWinControl::setText(cut);
  if (OnChange) OnChange(this);
}

void TEdit::textFromWidget(const UnicodeString& text) { setText(text); }

QWidget* TEdit::createWidget(QWidget* container) { return new EditWidget(this, container); }

void TEdit::syncWidget() {
  TWinControl::syncWidget();
  auto* edit = static_cast<QLineEdit*>(widget());
  edit->setReadOnly(readOnly_);
  // Setting it puts the cursor at the end, even to the same value.
  const int maxLength = maxLength_ > 0 ? maxLength_ : 32767;
  if (edit->maxLength() != maxLength) edit->setMaxLength(maxLength);
  const QString text = toQString(Text());
  // Equal text is left alone, since setting it would move the cursor away from where the user is
  // typing.
  if (edit->text() != text) edit->setText(text);
}
