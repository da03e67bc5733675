#pragma once
// TEdit: a one-line text edit. OnChange runs whenever Text changes, by code or by the user.
// Its accessible name is the caption of the label that names it (see TLabel).
// Thread rule: user-interface thread only.

#include <functional>

#include "platform/vcl/VclExport.h"
#include "platform/vcl/WinControl.h"

class YVCL_EXPORT TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  ~TEdit() override;

  bool ReadOnly() const noexcept { return readOnly_; }
  void setReadOnly(bool readOnly);
  // 0 for no limit; a longer text is cut when set.
  int MaxLength() const noexcept { return maxLength_; }
  void setMaxLength(int maxLength);
  // Cut to MaxLength; runs OnChange when the text changes.
  void setText(const UnicodeString& text) override;

  TNotifyEvent OnChange;
  // Runs for each character the user types, before the edit takes it; a handler that sets
  // Key to 0 swallows it.
  std::function<void(TComponent* Sender, char16_t& Key)> OnKeyPress;
  // What a typed character does: OnKeyPress, then whether the edit is to take the key.
  bool pressKey(char16_t key);

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;
  bool ShowsCaption() const noexcept override { return false; }

 private:
  friend class EditWidget;
  void textFromWidget(const UnicodeString& text);

  bool readOnly_ = false;
  int maxLength_ = 0;
};
