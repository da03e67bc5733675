#pragma once
// TPanel: a window control that groups children, with an optional centred caption and
// raised or lowered bevels.
// Thread rule: user-interface thread only.

#include "platform/vcl/VclExport.h"
#include "platform/vcl/WinControl.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class YVCL_EXPORT TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  ~TPanel() override;

  TBevelCut BevelInner() const noexcept { return bevelInner_; }
  void setBevelInner(TBevelCut cut);
  TBevelCut BevelOuter() const noexcept { return bevelOuter_; }
  void setBevelOuter(TBevelCut cut);

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;

 private:
  TBevelCut bevelInner_ = TBevelCut::bvNone;
  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
};
