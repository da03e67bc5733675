#pragma once
// TPageControl: pages (TTabSheet) behind a row of tabs; one page, ActivePage, shows at a
// time. The pages are its child sheets, in the order they joined. A page control that
// gets its first page makes it active; when the active page leaves, the first page whose
// tab is visible becomes active, and when its tab is hidden, the next page with a visible
// tab. Code that sets ActivePage runs no handler; OnChange runs after the user shows
// another page (a click on its tab, the arrow keys on the tabs, Ctrl+Tab and
// Ctrl+Shift+Tab while the focus is anywhere in the page control) and after
// SelectNextPage. When the focus was in the page that goes, it moves to the first control
// of the new page. Without a window the client area is the control less a 4-pixel frame
// and a 24-pixel tab row; with one, the area the window's style gives the pages.
// Ownership: the sheets are components of their owner; the page control lists them
// borrowed. Thread rule: user-interface thread only.

#include <vector>

#include "platform/vcl/TabSheet.h"
#include "platform/vcl/VclExport.h"
#include "platform/vcl/WinControl.h"

class YVCL_EXPORT TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  int PageCount() const noexcept { return static_cast<int>(pages().size()); }
  // Requires: 0 <= index < PageCount(). Borrowed.
  TTabSheet* Pages(int index) const { return pages().at(static_cast<size_t>(index)); }

  // Borrowed; null for none.
  TTabSheet* ActivePage() const noexcept { return activePage_; }
  // Null shows no page. Raises Exception "La hoja no pertenece a este control de
  // páginas" for a sheet of another page control.
  void setActivePage(TTabSheet* page);
  // -1 for none.
  int ActivePageIndex() const noexcept;
  // An index outside the pages shows none.
  void setActivePageIndex(int index);
  // Shows the next (or the previous) page whose tab is visible, wrapping around, and runs
  // OnChange; nothing when no other page has a visible tab.
  void SelectNextPage(bool forward);

  TNotifyEvent OnChange;

  int ClientWidth() const noexcept override;
  int ClientHeight() const noexcept override;

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;
  void controlsChanged() override;
  void appendTabChain(std::vector<QWidget*>& chain) const override;

 private:
  friend class TTabSheet;
  friend class PageControlWidget;

  std::vector<TTabSheet*> pages() const;
  // The page with a visible tab that comes after the active one (or before it), the
  // active one itself when it is the only one, null when no tab is visible.
  TTabSheet* nextVisiblePage(bool forward) const;
  // Makes `page` the active page; no handler runs.
  void activate(TTabSheet* page);
  // The user showed the page at `index`.
  void pickedByUser(int index);
  void tabVisibilityChanged(TTabSheet* page);
  void syncTabs();

  TTabSheet* activePage_ = nullptr;
};
