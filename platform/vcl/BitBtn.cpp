#include "platform/vcl/BitBtn.h"

#include <QPixmap>
#include <QPushButton>

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

TBitBtn::~TBitBtn() = default;

void TBitBtn::setGlyph(std::vector<unsigned char> data) {
  glyph_ = std::move(data);
  changed();
}

void TBitBtn::syncWidget() {
  TButton::syncWidget();
  QPixmap pixmap;
  pixmap.loadFromData(glyph_.data(), static_cast<uint>(glyph_.size()));
  static_cast<QPushButton*>(widget())->setIcon(QIcon(pixmap));
}
