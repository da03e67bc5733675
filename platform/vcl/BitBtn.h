#pragma once
// TBitBtn: a push button with a glyph (image data in any format Qt reads, holding
// NumGlyphs pictures side by side, as TSpeedButton's).
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/vcl/Button.h"
#include "platform/vcl/VclExport.h"

class YVCL_EXPORT TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner);
  ~TBitBtn() override;

  const std::vector<unsigned char>& Glyph() const noexcept { return glyph_; }
  void setGlyph(std::vector<unsigned char> data);
  // 1 to 4 (other values are clamped): the normal picture, the disabled one, and two
  // that a push button does not show.
  int NumGlyphs() const noexcept { return numGlyphs_; }
  void setNumGlyphs(int count);

 protected:
  void syncWidget() override;

 private:
  std::vector<unsigned char> glyph_;
  int numGlyphs_ = 1;
};
