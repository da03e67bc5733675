/*
 * Adds a glyph to TButton: the setters store the picture data and call changed(), and syncWidget
 * hands it to the widget.
 */
#include "platform/vcl/BitBtn.h"

#include <QPushButton>
#include <algorithm>

#include "platform/vcl/Glyph.h"

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

TBitBtn::~TBitBtn() = default;

void TBitBtn::setGlyph(std::vector<unsigned char> data) {
  glyph_ = std::move(data);
  changed();
}

void TBitBtn::setNumGlyphs(int count) {
  numGlyphs_ = std::clamp(count, 1, 4);
  changed();
}

void TBitBtn::syncWidget() {
  TButton::syncWidget();
  // The cast holds because TButton::createWidget makes a QPushButton.
  ShowButtonGlyph(static_cast<QPushButton*>(widget()), glyph_, numGlyphs_);
}
