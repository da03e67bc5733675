#include "platform/vcl/Control.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

#include "platform/rtl/StringUtils.h"
#include "platform/vcl/GuiRuntime.h"
#include "platform/vcl/Hotkey.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/WidgetBinding.h"
#include "platform/vcl/WinControl.h"

namespace {

std::unordered_map<const QWidget*, TControl*>& registry() {
  static std::unordered_map<const QWidget*, TControl*> map;
  return map;
}

// The lowest byte of a TColor is red: 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives pure
// blue.
QColor toQColor(TColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace

TControl* ControlOfWidget(const QWidget* widget) noexcept {
  auto it = registry().find(widget);
  return it == registry().end() ? nullptr : it->second;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// The derived part is already gone here, so a subclass whose widget calls into its own members
// must call destroyWidget() in its own destructor, as TDBEdit does; the call below then finds null
// and returns.
TControl::~TControl() {
  if (parent_) parent_->removeControl(this);
  destroyWidget();
}

void TControl::setBounds(int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Compared after clamping, so a width of -5 on a control already 0 wide counts as no change.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  changed();
  if (parent_) {
    if (align_ != TAlign::alNone) parent_->Realign();
    parent_->childBoundsChanged();
  }
}

void TControl::setAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::setText(const UnicodeString& text) {
  if (text == text_) return;
  text_ = text;
  changed();
}

void TControl::setVisible(bool visible) {
  visible_ = visible;
  if (widget_) widget_->setVisible(visible);
  if (parent_ && align_ != TAlign::alNone) parent_->Realign();
}

void TControl::setEnabled(bool enabled) {
  enabled_ = enabled;
  changed();
}

void TControl::setHint(const UnicodeString& hint) {
  hint_ = hint;
  changed();
}

UnicodeString TControl::AccessibleName() const {
  if (UnicodeString name = Trim(accessibleName_); !name.isEmpty()) return name;
  if (ShowsCaption()) {
    UnicodeString caption = Trim(StripHotkey(text_));
    if (!caption.isEmpty()) return caption;
  }
  if (label_) {
    UnicodeString caption = Trim(StripHotkey(label_->Caption()));
    if (!caption.isEmpty()) return caption;
  }
  return Trim(hint_);
}

void TControl::setAccessibleName(const UnicodeString& name) {
  accessibleName_ = name;
  changed();
}

void TControl::setFontName(const UnicodeString& name) {
  fontName_ = name;
  changed();
}

void TControl::setFontHeight(int height) {
  fontHeight_ = height;
  changed();
}

void TControl::setFontColor(TColor color) {
  fontColor_ = color;
  changed();
}

void TControl::setFontBold(bool bold) {
  fontBold_ = bold;
  changed();
}

void TControl::setFontItalic(bool italic) {
  fontItalic_ = italic;
  changed();
}

void TControl::setColor(TColor color) {
  color_ = color;
  changed();
}

void TControl::setParent(TWinControl* parent) {
  if (parent == parent_) return;
  // With A inside B inside C, C.setParent(A) climbs A, B, C and throws on meeting itself. Nothing
  // has changed by then, so the old parent stays.
  for (TWinControl* p = parent; p; p = p->Parent()) {
    if (p == this)
      throw Exception(UnicodeString::fromUtf8("Un control no puede ser su propio padre"));
  }
  if (parent_) parent_->removeControl(this);
  parent_ = parent;
  if (!parent_) {
    destroyWidget();
    return;
  }
  parent_->insertControl(this);
  if (QWidget* container = parent_->childContainer()) {
    if (widget_) {
      widget_->setParent(container);
      syncWidget();
      // Qt hides a widget when it gets a new parent, so visibility has to be applied again.
      widget_->setVisible(visible_);
    } else {
      createWidgetIn(container);
    }
  } else {
    destroyWidget();
  }
  if (align_ != TAlign::alNone) parent_->Realign();
  parent_->childBoundsChanged();
  parent_->controlsChanged();
  parent_->tabOrderChanged();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// Qt is already destroying the widget, so it is only forgotten, not deleted. If destroyWidget()
// began the deletion, both steps find nothing left to do.
void TControl::widgetDestroyed(QWidget* widget) noexcept {
  registry().erase(widget);
  if (widget_ == widget) widget_ = nullptr;
}

void TControl::syncWidget() {
  QWidget* w = widget_;
  w->setObjectName(toQString(Name()));
  w->setGeometry(left_, top_, width_, height_);
  w->setEnabled(enabled_);
  w->setToolTip(toQString(hint_));
  w->setAccessibleName(toQString(AccessibleName()));
  if (!fontName_.isEmpty() || fontHeight_ != 0 || fontBold_ || fontItalic_) {
    QFont font = w->font();
    if (!fontName_.isEmpty()) font.setFamily(toQString(fontName_));
    if (fontHeight_ < 0) font.setPixelSize(-fontHeight_);
    if (fontHeight_ > 0) font.setPointSize(fontHeight_);
    if (fontBold_) font.setBold(true);
    if (fontItalic_) font.setItalic(true);
    w->setFont(font);
  }
  if (color_ != clDefault || fontColor_ != clDefault) {
    QPalette palette = w->palette();
    if (color_ != clDefault) {
      // Text entry widgets paint their background with Base, plain ones with Window; setting both
      // lets one Color serve either kind.
      palette.setColor(QPalette::Window, toQColor(color_));
      palette.setColor(QPalette::Base, toQColor(color_));
      w->setAutoFillBackground(true);
    }
    if (fontColor_ != clDefault) {
      palette.setColor(QPalette::WindowText, toQColor(fontColor_));
      palette.setColor(QPalette::Text, toQColor(fontColor_));
    }
    w->setPalette(palette);
  }
}

void TControl::changed() {
  if (widget_) syncWidget();
}

void TControl::createWidgetIn(QWidget* container) {
  if (widget_) return;
  EnsureWidgetApplication();
  widget_ = createWidget(container);
  // widget_ must be set before syncWidget(), which uses it without a null check.
  registry()[widget_] = this;
  syncWidget();
  widget_->setVisible(visible_);
  // A label made before this widget names it as its buddy now.
  if (label_) label_->changed();
}

void TControl::destroyWidget() noexcept {
  QWidget* w = widget_;
  if (!w) return;
  // Cleared before the delete, so that a changed() arriving while Qt tears the widget down does
  // nothing.
  widget_ = nullptr;
  registry().erase(w);
  // A host that destroyed its QApplication first leaves nothing to delete the widget with.
  if (QCoreApplication::instance()) delete w;
}

// Skips changed(), because the widget already has these bounds.
void TControl::boundsFromWidget(int left, int top, int width, int height) noexcept {
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}
