#pragma once
// TButton: a push button. A click runs OnClick, then, when ModalResult is not mrNone,
// sets that result on the form the button lies in (which ends its ShowModal). Enter in
// the form clicks the Default button (or the button that has the focus), Escape the
// Cancel button (see TForm). Its caption's "&X" makes Alt+X click it.
// Thread rule: user-interface thread only.

#include "platform/vcl/Form.h"
#include "platform/vcl/VclExport.h"
#include "platform/vcl/WinControl.h"

class YVCL_EXPORT TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  ~TButton() override;

  TModalResult ModalResult() const noexcept { return modalResult_; }
  void setModalResult(TModalResult result) noexcept { modalResult_ = result; }
  bool Default() const noexcept { return default_; }
  void setDefault(bool isDefault);
  bool Cancel() const noexcept { return cancel_; }
  void setCancel(bool isCancel) noexcept { cancel_ = isCancel; }

  void Click() override;

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;

 private:
  TModalResult modalResult_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
};

// The form a control lies in (following the parents), or null.
YVCL_EXPORT TForm* GetParentForm(const TControl* control) noexcept;
