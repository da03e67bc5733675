#include "platform/vcl/WinControl.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/KeyDownFilter.h"
#include "platform/vcl/WidgetBinding.h"

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // The children outlive this part of the object; their widgets go with ours.
  for (TControl* child : controls_) child->parent_ = nullptr;
  controls_.clear();
  tabList_.clear();
}

int TWinControl::TabOrder() const noexcept {
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::setTabOrder(int order) {
  TWinControl* parent = Parent();
  if (!parent) return;
  auto& list = parent->tabList_;
  // Taken out first, so the clamp's upper end is the place after the remaining siblings: with
  // three in the list, order 9 becomes 2, the last place.
  list.erase(std::find(list.begin(), list.end(), this));
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
  tabOrderChanged();
}

void TWinControl::setTabStop(bool tabStop) {
  tabStop_ = tabStop;
  changed();
  tabOrderChanged();
}

HWND TWinControl::Handle() {
  createHandle();
  return static_cast<HWND>(widget()->winId());
}

void TWinControl::createHandle() {
  if (widget()) return;
  if (!Parent()) {
    throw Exception(UnicodeString::fromUtf8("El control '") + Name() +
                    UnicodeString::fromUtf8("' no tiene ventana padre"));
  }
  // Making the parent's widget makes those of its children too, so this one may exist afterwards.
  // It is still missing when the parent already had its own.
  Parent()->createHandle();
  if (!widget()) createWidgetIn(Parent()->childContainer());
}

void TWinControl::createWidgetIn(QWidget* container) {
  if (widget()) return;
  {
    // Set while the widgets are made, also when making one raises.
    struct Creating {
      explicit Creating(bool& flag) : flag(flag) { flag = true; }
      ~Creating() { flag = false; }
      bool& flag;
    } creating(creating_);
    TControl::createWidgetIn(container);
    FollowKeyDown(*this, *widget());
    for (TControl* child : controls_) child->createWidgetIn(childContainer());
  }
  tabOrderChanged();
  childBoundsChanged();
}

bool TWinControl::SetFocus() {
  for (TWinControl* parent = Parent(); parent; parent = parent->Parent())
    parent->aboutToFocusInside();
  for (const TControl* control = this; control->Parent(); control = control->Parent())
    if (!control->Visible() || !control->Enabled()) return false;
  HandleNeeded();
  widget()->setFocus(Qt::OtherFocusReason);
  return true;
}

bool TWinControl::SelectFirst() {
  if (!widget()) return false;
  std::vector<QWidget*> chain;
  appendChildrenTabChain(chain);
  for (QWidget* w : chain) {
    if (!w->isEnabled() || !w->isVisibleTo(widget()->window()) ||
        !(w->focusPolicy() & Qt::TabFocus) || w->property("readOnly").toBool())
      continue;
    w->setFocus(Qt::TabFocusReason);
    return true;
  }
  return false;
}

bool TWinControl::ContainsFocus() const {
  const QWidget* focused = QApplication::focusWidget();
  return widget() && focused && (focused == widget() || widget()->isAncestorOf(focused));
}

bool TWinControl::KeyDown(uint16_t key, const TShiftState& shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
  return key != 0;
}

void TWinControl::setBounds(int left, int top, int width, int height) {
  TControl::setBounds(left, top, width, height);
  Realign();
}

// Aligned children take strips off the client area in the order top, bottom, left, right, and
// alClient gets the rest; invisible ones take no room. In an area of 100 by 80, a top child 20
// high and a left child 30 wide leave the client child left 30, top 20, width 70, height 60.
// Several alClient children get the same rectangle, as that case does not shrink the area.
void TWinControl::Realign() {
  int left = 0;
  int top = 0;
  int right = ClientWidth();
  int bottom = ClientHeight();
  auto place = [&](TAlign align) {
    for (TControl* c : controls_) {
      if (c->Align() != align || !c->Visible()) continue;
      switch (align) {
        case TAlign::alTop:
          c->setBounds(left, top, right - left, c->Height());
          top += c->Height();
          break;
        case TAlign::alBottom:
          c->setBounds(left, bottom - c->Height(), right - left, c->Height());
          bottom -= c->Height();
          break;
        case TAlign::alLeft:
          c->setBounds(left, top, c->Width(), bottom - top);
          left += c->Width();
          break;
        case TAlign::alRight:
          c->setBounds(right - c->Width(), top, c->Width(), bottom - top);
          right -= c->Width();
          break;
        case TAlign::alClient:
          c->setBounds(left, top, right - left, bottom - top);
          break;
        case TAlign::alNone:
          break;
      }
    }
  };
  // An aligned child's own size change comes back here; the first pass already places it.
  if (aligning_) return;
  aligning_ = true;
  for (TAlign a :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient})
    place(a);
  aligning_ = false;
}

void TWinControl::syncWidget() {
  TControl::syncWidget();
  widget()->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::NoFocus);
}

void TWinControl::insertControl(TControl* control) {
  controls_.push_back(control);
  if (auto* win = dynamic_cast<TWinControl*>(control)) tabList_.push_back(win);
}

void TWinControl::removeControl(TControl* control) noexcept {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
  controlsChanged();
}

void TWinControl::appendTabChain(std::vector<QWidget*>& chain) const {
  if (tabStop_ && widget()) chain.push_back(widget());
  appendChildrenTabChain(chain);
}

void TWinControl::appendChildrenTabChain(std::vector<QWidget*>& chain) const {
  for (const TWinControl* c : tabList_) c->appendTabChain(chain);
}

bool TWinControl::creatingWidgets() const noexcept {
  for (const TWinControl* c = this; c; c = c->Parent()) {
    if (c->creating_) return true;
  }
  return false;
}

void TWinControl::tabOrderChanged() {
  if (!widget() || creatingWidgets()) return;
  // The order is laid for the whole window: starting at this control alone would leave its widgets
  // unlinked to those before and after.
  TWinControl* root = this;
  while (root->Parent() && root->Parent()->widget()) root = root->Parent();
  std::vector<QWidget*> chain;
  root->appendTabChain(chain);
  // Each call moves the second widget right after the first, so the chain is laid in order.
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

TWinControl* FindControl(HWND handle) {
  if (handle == 0) return nullptr;
  return dynamic_cast<TWinControl*>(ControlOfWidget(QWidget::find(static_cast<WId>(handle))));
}
