#pragma once
// TGroupBox: a framed, captioned group of child controls.
// Thread rule: user-interface thread only.

#include "platform/vcl/VclExport.h"
#include "platform/vcl/WinControl.h"

class YVCL_EXPORT TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
  ~TGroupBox() override;

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;
};
