/*
 * Draws a text logo with Qt, encodes it as JPEG in memory and hands every caller a reference to
 * the same vector, filled on the first call.
 */
#include "module/valuelist/YanuvaLogo.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

std::vector<unsigned char> DrawLogo() {
  // JPEG has no alpha: white ground, dots per metre set so that point sizes scale.
  QImage image(138, 48, QImage::Format_RGB32);
  image.fill(Qt::white);
  // 3780 dots per metre is about 96 dots per inch (3780 x 0.0254), so 20 points come to about 27
  // of the 48 pixels in height.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 0, 128));
    painter.setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold, true));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Yanuva"));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

const std::vector<unsigned char>& YanuvaLogo() {
  static const std::vector<unsigned char> logo = DrawLogo();
  return logo;
}
