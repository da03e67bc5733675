#include "platform/vcl/TabSheet.h"

#include <QWidget>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/WidgetBinding.h"

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  setTabStop(false);
  setAlign(TAlign::alClient);
  visibleFromWidget(false);
}

TTabSheet::~TTabSheet() = default;

TPageControl* TTabSheet::PageControl() const noexcept {
  return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::setPageControl(TPageControl* pageControl) { setParent(pageControl); }

void TTabSheet::setParent(TWinControl* parent) {
  if (parent && !dynamic_cast<TPageControl*>(parent)) {
    throw Exception(
        UnicodeString::fromUtf8("Una hoja de pestaña solo puede estar en un control de páginas"));
  }
  TWinControl::setParent(parent);
}

int TTabSheet::PageIndex() const noexcept {
  const TPageControl* pages = PageControl();
  if (!pages) return -1;
  for (int i = 0; i < pages->PageCount(); ++i) {
    if (pages->Pages(i) == this) return i;
  }
  return -1;
}

void TTabSheet::setTabVisible(bool visible) {
  if (visible == tabVisible_) return;
  tabVisible_ = visible;
  if (TPageControl* pages = PageControl()) pages->tabVisibilityChanged(this);
}

// Inside a page control the sheet's own flag is not written here; the change of active page
// decides it. Hiding a sheet that is not the active page does nothing.
void TTabSheet::setVisible(bool visible) {
  TPageControl* pages = PageControl();
  if (!pages) {
    visibleFromWidget(visible);
  } else if (visible) {
    pages->setActivePage(this);
  } else if (pages->ActivePage() == this) {
    pages->setActivePage(nullptr);
  }
}

void TTabSheet::aboutToFocusInside() {
  if (PageControl()) setVisible(true);
}

QWidget* TTabSheet::createWidget(QWidget* container) { return new Bound<QWidget>(this, container); }

void TTabSheet::syncWidget() {
  TWinControl::syncWidget();
  if (TPageControl* pages = PageControl()) pages->syncTabs();
}
