#include "suite/controls/YPField.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/MagnifierGlyph.h"
#include "suite/controls/RecordToolTexts.h"

namespace {

QIcon GlyphIcon() {
  QPixmap strip;
  const std::vector<unsigned char>& png = TYPField::Glyph();
  strip.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG");
  const int width = strip.width() / TYPField::NumGlyphs();
  QIcon icon;
  icon.addPixmap(strip.copy(0, 0, width, strip.height()), QIcon::Normal);
  icon.addPixmap(strip.copy(width, 0, width, strip.height()), QIcon::Disabled);
  return icon;
}

}  // namespace

TYPField::TYPField(TComponent* owner) : TSpeedButton(owner) { setFlat(true); }

TYPField::~TYPField() = default;

const std::vector<unsigned char>& TYPField::Glyph() {
  static const std::vector<unsigned char> glyph = DrawMagnifierGlyph();
  return glyph;
}

void TYPField::Notification(TComponent* component, bool removing) {
  TSpeedButton::Notification(component, removing);
  dataSet_.notified(component, removing);
  remoteServer_.notified(component, removing);
}

void TYPField::syncWidget() {
  TSpeedButton::syncWidget();
  auto* button = static_cast<QToolButton*>(widget());
  if (button->icon().isNull()) {
    button->setIcon(GlyphIcon());
    button->setIconSize(QSize(16, 16));
  }
  button->setAccessibleName(toQString(Hint().isEmpty() ? recordtooltexts::LookupName() : Hint()));
}
