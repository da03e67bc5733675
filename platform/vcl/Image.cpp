/*
 * Shows picture bytes through a QLabel: the setters store a value and call changed(), and
 * syncWidget() decodes the bytes again and gives the label all three settings.
 */
#include "platform/vcl/Image.h"

#include <QLabel>
#include <QPixmap>

#include "platform/vcl/WidgetBinding.h"

TImage::TImage(TComponent* owner) : TControl(owner) { setBounds(0, 0, 105, 105); }

TImage::~TImage() = default;

void TImage::setPicture(std::vector<unsigned char> data) {
  picture_ = std::move(data);
  changed();
}

void TImage::setStretch(bool stretch) {
  stretch_ = stretch;
  changed();
}

void TImage::setCenter(bool center) {
  center_ = center;
  changed();
}

QWidget* TImage::createWidget(QWidget* container) { return new Bound<QLabel>(this, container); }

void TImage::syncWidget() {
  TControl::syncWidget();
  auto* label = static_cast<QLabel*>(widget());
  QPixmap pixmap;
  // Empty or unreadable data leaves the pixmap null, which also clears the picture shown before.
  pixmap.loadFromData(picture_.data(), static_cast<uint>(picture_.size()));
  label->setPixmap(pixmap);
  label->setScaledContents(stretch_);
  label->setAlignment(center_ ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
}
