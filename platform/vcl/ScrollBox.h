#pragma once
// TScrollBox: a window control whose children lie on a scrollable area that grows to
// hold them all.
// Thread rule: user-interface thread only.

#include "platform/vcl/VclExport.h"
#include "platform/vcl/WinControl.h"

class YVCL_EXPORT TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TComponent* owner);
  ~TScrollBox() override;

  QWidget* childContainer() const noexcept override;

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;
  void childBoundsChanged() override;
};
