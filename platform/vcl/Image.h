#pragma once
// TImage: a picture without a window of its own. Picture holds image data in any format
// Qt reads (PNG, JPEG, BMP); data it cannot read shows nothing.
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/vcl/Control.h"
#include "platform/vcl/VclExport.h"

class YVCL_EXPORT TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  const std::vector<unsigned char>& Picture() const noexcept { return picture_; }
  void setPicture(std::vector<unsigned char> data);
  bool Stretch() const noexcept { return stretch_; }
  void setStretch(bool stretch);
  bool Center() const noexcept { return center_; }
  void setCenter(bool center);

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;

 private:
  std::vector<unsigned char> picture_;
  bool stretch_ = false;
  bool center_ = false;
};
