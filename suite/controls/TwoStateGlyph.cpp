/*
 * Paints both button states into one 32×16 transparent image by calling the same draw function
 * twice, then encodes it as PNG in memory.
 */
#include "suite/controls/TwoStateGlyph.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kSize = 16;

}  // namespace

std::vector<unsigned char> DrawTwoStateGlyph(
    const std::function<void(QPainter& painter, bool enabled)>& draw) {
  QImage image(2 * kSize, kSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    // The inner block destroys the painter, which ends painting before the image is saved.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, true);
    painter.translate(kSize, 0);
    draw(painter, false);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}
