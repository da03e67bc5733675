#pragma once
// TBitBtn: a push button with a glyph (image data in any format Qt reads).
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/vcl/Button.h"

class YVCL_EXPORT TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner);
  ~TBitBtn() override;

  const std::vector<unsigned char>& Glyph() const noexcept { return glyph_; }
  void setGlyph(std::vector<unsigned char> data);

 protected:
  void syncWidget() override;

 private:
  std::vector<unsigned char> glyph_;
};
