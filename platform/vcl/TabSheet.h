#pragma once
// TTabSheet: one page of a TPageControl; its parent is always a page control. Caption is
// the text of its tab ("&X" makes Alt+X show the page). The sheet fills the page control's
// client area (Align is alClient) and its children lie in it with their bounds.
// Visible is true for the active page only: showing a sheet makes it the active page,
// hiding the active page leaves none. TabVisible false hides the tab; code can still make
// the sheet active, the user's page switching passes it by.
// Ownership: a component like any control; the page control lists its sheets borrowed.
// Thread rule: user-interface thread only.

#include "platform/vcl/VclExport.h"
#include "platform/vcl/WinControl.h"

class TPageControl;

class YVCL_EXPORT TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  // The page control the sheet belongs to, or null. Borrowed.
  TPageControl* PageControl() const noexcept;
  void setPageControl(TPageControl* pageControl);
  // Raises Exception "Una hoja de pestaña solo puede estar en un control de páginas" when
  // `parent` is another kind of control; null takes the sheet out.
  void setParent(TWinControl* parent) override;
  // Position among the page control's pages; -1 without a page control.
  int PageIndex() const noexcept;

  bool TabVisible() const noexcept { return tabVisible_; }
  void setTabVisible(bool visible);
  void setVisible(bool visible) override;

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;
  void aboutToFocusInside() override;

 private:
  friend class TPageControl;
  void shownAsActive(bool active) noexcept { visibleFromWidget(active); }

  bool tabVisible_ = true;
};
