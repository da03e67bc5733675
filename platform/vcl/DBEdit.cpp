#include "platform/vcl/DBEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/db/TDataLink.h"
#include "platform/db/TDataSource.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/WidgetBinding.h"

class DBEditLink : public TDataLink {
 public:
  explicit DBEditLink(TDBEdit* edit) : edit_(edit) {}

 protected:
  void ActiveChanged() override { edit_->showField(); }
  void DataSetChanged() override { edit_->showField(); }
  void RecordChanged(TField* field) override {
    if (!field || field == edit_->Field()) edit_->showField();
  }
  void EditingChanged() override { edit_->showField(); }
  void UpdateData() override { edit_->writeField(); }
  bool FocusControl(TField& field) override {
    return &field == edit_->Field() && edit_->SetFocus();
  }

 private:
  TDBEdit* edit_;  // owns this link
};

namespace {

// Focus that moves to another widget; a window that loses or regains the focus, or a
// context menu, leaves the edit as it is.
bool movesFocus(const QFocusEvent* event) {
  return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

// A plain letter counts, while Ctrl+C and the arrow keys do not. Backspace and Delete carry no
// printable text and so are tested by key.
bool changesText(const QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) return true;
  if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
  const QString text = event->text();
  return !text.isEmpty() && text.at(0).isPrint() &&
         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

class DBEditWidget : public Bound<QLineEdit> {
 public:
  DBEditWidget(TDBEdit* edit, QWidget* parent) : Bound<QLineEdit>(edit, parent), edit_(edit) {
    // textEdited, unlike textChanged, is not emitted by setText(), so showText() never comes back
    // as typing.
    connect(this, &QLineEdit::textEdited, this, [edit](const QString& text) {
      RunUserAction([edit, &text] { edit->typeText(fromQString(text)); });
    });
  }

  // Keeps a whole selection (the one Tab makes) when the text changes under it.
  void showText(const QString& shown) {
    // QLineEdit::setText() moves the cursor to the end. typeText() leads back here with the text
    // already shown, and without this check the cursor would jump while the user types in the
    // middle of a word.
    if (text() == shown) return;
    const bool all = hasSelectedText() && selectedText() == text();
    setText(shown);
    if (all) selectAll();
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    // Runs before QLineEdit's own handling, so that the selection made by Tab covers the text
    // focusIn() puts in place.
    if (movesFocus(event)) RunUserAction([this] { edit_->focusIn(); });
    QLineEdit::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (movesFocus(event)) RunUserAction([this] { edit_->focusOut(); });
  }
  void keyPressEvent(QKeyEvent* event) override {
    bool goOn = true;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Written first; then Enter goes on to the form's default button.
      RunUserAction([&] { goOn = edit_->commit(); });
    } else if (key == Qt::Key_Escape && edit_->Modified()) {
      RunUserAction([this] { edit_->cancelTyping(); });
      goOn = false;
    } else if (changesText(event)) {
      RunUserAction([&] { goOn = edit_->beginTyping(); });
    }
    // Accepting the event ends it here, so Enter does not reach the form's default button when the
    // field refused the value.
    if (!goOn) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

 private:
  TDBEdit* edit_;
};

}  // namespace

TDBEdit::TDBEdit(TComponent* owner)
    : TWinControl(owner), link_(std::make_unique<DBEditLink>(this)) {
  setBounds(0, 0, 121, 21);
}

TDBEdit::~TDBEdit() {
  // The widget goes while the link it calls still exists.
  destroyWidget();
  if (source_) source_->RemoveFreeNotification(this);
}

TDataSource* TDBEdit::DataSource() const noexcept { return link_->DataSource(); }

void TDBEdit::setDataSource(TDataSource* source) {
  if (source == source_) return;
  if (source_) source_->RemoveFreeNotification(this);
  source_ = source;
  if (source_) source_->FreeNotification(this);
  link_->setDataSource(source);
  showField();
}

void TDBEdit::setDataField(const UnicodeString& name) {
  dataField_ = name;
  showField();
}

TField* TDBEdit::Field() const noexcept {
  TDataSet* dataSet = link_->DataSet();
  if (!link_->Active() || !dataSet || dataField_.isEmpty()) return nullptr;
  return dataSet->FindField(dataField_);
}

void TDBEdit::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  link_->setReadOnly(readOnly);
  changed();
}

bool TDBEdit::CanModify() const noexcept {
  const TField* field = Field();
  return field && !readOnly_ && !field->ReadOnly() && field->FieldKind() == TFieldKind::fkData;
}

void TDBEdit::focusIn() {
  focused_ = true;
  if (!modified_) showField();
}

// commit() reports a refused value itself, so the focus leaves either way; showField() then
// switches to DisplayText.
void TDBEdit::focusOut() {
  commit();
  focused_ = false;
  showField();
}

bool TDBEdit::startEditing() {
  if (!CanModify()) return false;
  try {
    return link_->Edit();
  } catch (const std::exception& error) {
    Application->HandleException(error);
    return false;
  }
}

bool TDBEdit::beginTyping() {
  if (link_->Editing()) return CanModify();
  return startEditing();
}

bool TDBEdit::typeText(const UnicodeString& text) {
  bool editing = CanModify() && link_->Editing();
  if (!editing) {
    // Starting to edit can make the link call showField(), which would load the field's value over
    // the text just typed; holdText_ turns such calls into no-ops.
    holdText_ = true;
    editing = startEditing();
    holdText_ = false;
  }
  if (!editing) {
    showField();
    return false;
  }
  modified_ = true;
  TWinControl::setText(text);
  return true;
}

bool TDBEdit::commit() {
  try {
    writeField();
    return true;
  } catch (const std::exception& error) {
    Application->HandleException(error);
    showField();
    return false;
  }
}

bool TDBEdit::cancelTyping() {
  if (!modified_) return false;
  showField();
  return true;
}

void TDBEdit::writeField() {
  if (!modified_) return;
  // Cleared before the write, so a call that comes back through UpdateData() meanwhile finds
  // nothing pending.
  modified_ = false;
  TField* field = Field();
  if (!field) return;
  try {
    field->setText(Text());
  } catch (...) {
    showField();
    throw;
  }
  showField();
}

void TDBEdit::showField() {
  if (holdText_) return;
  modified_ = false;
  const TField* field = Field();
  UnicodeString text;
  if (field) text = focused_ && link_->Editing() ? field->Text() : field->DisplayText();
  // Equal text still needs changed(): the enabled state, read-only state or length limit may
  // differ for the field now shown.
  if (text == Text())
    changed();
  else
    TWinControl::setText(text);
}

void TDBEdit::Notification(TComponent* component, bool removing) {
  TWinControl::Notification(component, removing);
  if (removing && component == source_) {
    // Keeps setDataSource() and the destructor from calling RemoveFreeNotification() on a source
    // that is gone.
    source_ = nullptr;
    showField();
  }
}

QWidget* TDBEdit::createWidget(QWidget* container) { return new DBEditWidget(this, container); }

void TDBEdit::syncWidget() {
  TWinControl::syncWidget();
  auto* edit = static_cast<DBEditWidget*>(widget());
  const TField* field = Field();
  // Narrows what the base class has just set from Enabled() alone.
  edit->setEnabled(Enabled() && field);
  edit->setReadOnly(!CanModify());
  // A string field of size 20 stops input at 20 characters; a number field gets 32767, QLineEdit's
  // default.
  const bool sized =
      field && field->Size() > 0 &&
      (field->DataType() == TFieldType::ftString || field->DataType() == TFieldType::ftFixedChar);
  // Setting it puts the cursor at the end, even to the same value.
  const int maxLength = sized ? field->Size() : 32767;
  // Comes before showText(), because QLineEdit cuts text to the limit in force: going from a field
  // of 10 to one of 40 would otherwise lose characters.
  if (edit->maxLength() != maxLength) edit->setMaxLength(maxLength);
  edit->showText(toQString(Text()));
}
