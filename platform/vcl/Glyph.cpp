/*
 * Cuts a strip of pictures into one QIcon, a picture per button state.
 */
#include "platform/vcl/Glyph.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

bool ShowButtonGlyph(QAbstractButton* button, const std::vector<unsigned char>& data,
                     int numGlyphs) {
  QPixmap image;
  const bool read =
      !data.empty() && image.loadFromData(data.data(), static_cast<uint>(data.size()));
  // A 64-pixel strip of 4 gives 16; unreadable data, or fewer pixels than pictures, gives 0 and
  // clears the icon.
  const int width = read ? image.width() / numGlyphs : 0;
  if (width == 0) {
    button->setIcon(QIcon());
    return false;
  }
  auto picture = [&](int index) { return image.copy(index * width, 0, width, image.height()); };
  QIcon icon;
  icon.addPixmap(picture(0), QIcon::Normal, QIcon::Off);
  if (numGlyphs >= 2) icon.addPixmap(picture(1), QIcon::Disabled, QIcon::Off);
  // The checked look falls back to the first picture below four.
  icon.addPixmap(picture(numGlyphs >= 4 ? 3 : 0), QIcon::Normal, QIcon::On);
  button->setIcon(icon);
  button->setIconSize(QSize(width, image.height()));
  return true;
}
