#pragma once
// TDBEdit: a one-line edit of one field (DataField, by name) of the dataset behind a data
// source, which it follows through a data link. It shows the field's DisplayText, and its
// Text (the edit text) while the dataset is inserting or editing and the edit has the
// focus. It is empty and disabled without a data source, while the dataset is closed and
// when the dataset has no such field.
//
// Typing puts the dataset in edit mode through the data source (TDataSet::Edit: an empty
// dataset appends). Typing is refused, and the field's value shows again, when ReadOnly
// is on, the field is read-only or not a data field, or the data source does not start
// editing (AutoEdit off). The typed text is written to the field (TField::setText) when
// the edit loses the focus (not when its window does), on Enter, and before a post (the
// dataset's deUpdateRecord). A value the field refuses (a validation rule, a conversion
// error) is shown with its exact message through the application's standard error
// display and the edit shows the field's value again; before a post the error reaches the
// caller of Post instead, which stops with the record still being edited. Escape while
// typed text is pending shows the field's value again (the dataset stays in its state);
// otherwise Escape goes on to the form (its Cancel button). TField::FocusControl on its
// field gives it the focus (SetFocus).
//
// The user's actions are methods (focusIn, typeText, commit, ...): the widget calls them,
// and so can code and tests without a display. They show errors rather than raise them.
// Text is what the edit shows; setting it in code changes only that, not the field.
// Its accessible name is the caption of the label that names it.
// Ownership: the data source is borrowed; when it goes away the edit shows nothing.
// Thread rule: user-interface thread only.

#include <memory>

#include "platform/vcl/VclExport.h"
#include "platform/vcl/WinControl.h"

class DBEditLink;
class TDataSource;
class TField;

class YVCL_EXPORT TDBEdit : public TWinControl {
 public:
  explicit TDBEdit(TComponent* owner);
  ~TDBEdit() override;

  TDataSource* DataSource() const noexcept;
  void setDataSource(TDataSource* source);
  const UnicodeString& DataField() const noexcept { return dataField_; }
  void setDataField(const UnicodeString& name);
  // The field shown, or null (see above). Borrowed; valid while the dataset stays open.
  TField* Field() const noexcept;
  bool ReadOnly() const noexcept { return readOnly_; }
  void setReadOnly(bool readOnly);
  // Whether typing may change the field now (see above; AutoEdit aside).
  bool CanModify() const noexcept;
  // Whether typed text waits to be written to the field.
  bool Modified() const noexcept { return modified_; }

  // The edit got or lost the keyboard focus. Losing it writes the pending text.
  void focusIn();
  void focusOut();
  // The text after a keystroke, a paste or a cut: starts editing when needed. False when
  // typing is refused.
  bool typeText(const UnicodeString& text);
  // Starts editing before a keystroke changes the text, so that the keystroke changes the
  // edit text; false when typing is refused.
  bool beginTyping();
  // Enter: writes the pending text; false when the field refused it.
  bool commit();
  // Escape: drops the pending text; false when there was none.
  bool cancelTyping();

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;
  bool ShowsCaption() const noexcept override { return false; }
  void Notification(TComponent* component, bool removing) override;

 private:
  friend class DBEditLink;
  // Shows the field's value as it stands, dropping pending text.
  void showField();
  // Writes the pending text; raises what the field raises, showing its value again.
  void writeField();
  bool startEditing();

  std::unique_ptr<DBEditLink> link_;
  TDataSource* source_ = nullptr;  // borrowed; told of its going through FreeNotification
  UnicodeString dataField_;
  bool readOnly_ = false;
  bool focused_ = false;
  bool modified_ = false;
  bool holdText_ = false;  // typed text that editing must not replace while it begins
};
