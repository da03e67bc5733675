#pragma once
// TLabel: a caption without a window of its own. FocusControl is the control its
// accelerator focuses (borrowed; cleared when that control goes away).
// Thread rule: user-interface thread only.

#include "platform/vcl/Control.h"

class YVCL_EXPORT TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  ~TLabel() override;

  TWinControl* FocusControl() const noexcept { return focusControl_; }
  void setFocusControl(TWinControl* control);
  bool WordWrap() const noexcept { return wordWrap_; }
  void setWordWrap(bool wrap);

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;
  void Notification(TComponent* component, bool removing) override;

 private:
  TWinControl* focusControl_ = nullptr;
  bool wordWrap_ = false;
};
