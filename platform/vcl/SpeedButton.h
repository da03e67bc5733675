#pragma once
// TSpeedButton: a tool button without a window of its own; buttons with the same
// non-zero GroupIndex under one parent act as a group where one is Down. It never takes
// the keyboard focus (a click leaves the focus where it was, so an edit keeps what is
// being typed). Hint is its tooltip, and its accessible name when it has no caption.
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/vcl/Control.h"
#include "platform/vcl/VclExport.h"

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

  // Image data in any format Qt reads, holding NumGlyphs pictures side by side.
  const std::vector<unsigned char>& Glyph() const noexcept { return glyph_; }
  void setGlyph(std::vector<unsigned char> data);
  // 1 to 4 (other values are clamped): the normal picture, the disabled one, the one while
  // pressed (not shown) and the one while Down.
  int NumGlyphs() const noexcept { return numGlyphs_; }
  void setNumGlyphs(int count);

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;

 private:
  bool flat_ = false;
  int groupIndex_ = 0;
  bool down_ = false;
  std::vector<unsigned char> glyph_;
  int numGlyphs_ = 1;
};
