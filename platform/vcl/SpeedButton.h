#pragma once
// TSpeedButton: a tool button without a window of its own; buttons with the same
// non-zero GroupIndex under one parent act as a group where one is Down.
// Thread rule: user-interface thread only.

#include "platform/vcl/Control.h"

class YVCL_EXPORT TSpeedButton : public TControl {
 public:
  explicit TSpeedButton(TComponent* owner);
  ~TSpeedButton() override;

  bool Flat() const noexcept { return flat_; }
  void setFlat(bool flat);
  int GroupIndex() const noexcept { return groupIndex_; }
  void setGroupIndex(int index) noexcept { groupIndex_ = index; }
  bool Down() const noexcept { return down_; }
  // Pressing one button of a group releases the others.
  void setDown(bool down);

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;

 private:
  bool flat_ = false;
  int groupIndex_ = 0;
  bool down_ = false;
};
