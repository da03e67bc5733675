/*
 * Keeps a list of pages, derived from the child controls, in step with a QTabWidget. activate()
 * and controlsChanged() settle activePage_, tell the sheets, realign and push the result to the
 * tabs through syncTabs(). User choices come back through tabChosen() or the shortcuts and end in
 * OnChange when the page really changes. The syncing_ flag stops tab changes made by the model
 * from returning as user choices. Without a widget the model works alone, and syncWidget() fills
 * the tabs once there is one.
 */
#include "platform/vcl/PageControl.h"

#include <QApplication>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/WidgetBinding.h"

namespace {

// Without a window: the frame around the pages and the height of the tab row.
constexpr int kFrame = 4;
constexpr int kTabRow = 24;

}  // namespace

// The sheets' widgets are its pages, in the order of the model's pages.
class PageControlWidget : public Bound<QTabWidget> {
 public:
  PageControlWidget(TPageControl* pages, QWidget* parent)
      : Bound<QTabWidget>(pages, parent), pages_(pages) {
    connect(this, &QTabWidget::currentChanged, this, &PageControlWidget::tabChosen);
    // Qt sends no currentChanged for a click on the tab it already holds as current, as can happen
    // when the model has no active page. When one click sends both signals, pickedByUser() ignores
    // the second because the page is active by then.
    connect(this, &QTabWidget::tabBarClicked, this, &PageControlWidget::tabChosen);
    addSwitch(QKeySequence(Qt::CTRL | Qt::Key_Tab), true);
    addSwitch(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), false);
  }

  // The area the pages take, as QTabWidget lays it out for the current size.
  QSize pageArea() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).size();
  }

  void syncTabs(const std::vector<TTabSheet*>& pages, TTabSheet* active) {
    QWidget* previous = currentWidget();
    // Read before the tabs change, since removing or hiding the page can take the focus away from
    // it.
    const bool hadFocus = previous && previous->isAncestorOf(QApplication::focusWidget());
    syncing_ = true;
    int index = 0;
    for (TTabSheet* page : pages) {
      QWidget* sheet = page->widget();
      if (!sheet) continue;
      // After each round the tabs up to index match the pages. With tabs A, B, C and pages C, A,
      // B, the first round takes C from 2 and inserts it at 0; A and B then already stand right.
      // removeTab() does not delete the sheet's widget, so it can be inserted again.
      if (indexOf(sheet) != index) {
        if (indexOf(sheet) >= 0) removeTab(indexOf(sheet));
        insertTab(index, sheet, QString());
      }
      setTabText(index, toQString(page->Caption()));
      setTabVisible(index, page->TabVisible());
      ++index;
    }
    while (count() > index) removeTab(index);
    // Inserting, removing or hiding tabs can make Qt pick another current page, so the model's
    // choice is applied after them.
    if (active && active->widget()) {
      setCurrentWidget(active->widget());
      active->widget()->show();
    } else if (currentWidget()) {
      // QTabWidget keeps a current page while it has tabs, so showing none means hiding that
      // page's widget.
      currentWidget()->hide();
    }
    syncing_ = false;
    if (hadFocus && currentWidget() != previous) focusFirstIn(currentWidget());
  }

 private:
  void addSwitch(const QKeySequence& keys, bool forward) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, forward] {
      RunUserAction([this, forward] { pages_->SelectNextPage(forward); });
    });
  }

  void tabChosen(int index) {
    // Qt reports -1 when no tab is current or a click misses the tabs.
    if (syncing_ || index < 0) return;
    RunUserAction([this, index] { pages_->pickedByUser(index); });
  }

  // The first widget Tab reaches in `page`, else the tabs.
  void focusFirstIn(QWidget* page) {
    if (page) {
      // The focus chain is a ring through the whole window: widgets outside the page are skipped,
      // and the walk ends on coming back to the page.
      for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(page)) {
          w->setFocus(Qt::TabFocusReason);
          return;
        }
      }
    }
    tabBar()->setFocus(Qt::TabFocusReason);
  }

  TPageControl* pages_;
  bool syncing_ = false;  // tab changes made by the model, not by the user
};

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) { setBounds(0, 0, 289, 193); }

TPageControl::~TPageControl() = default;

// Built anew on each call, so it cannot go stale. Children that are not sheets are left out, so a
// page index may differ from the child index.
std::vector<TTabSheet*> TPageControl::pages() const {
  std::vector<TTabSheet*> list;
  for (int i = 0; i < ControlCount(); ++i) {
    if (auto* page = dynamic_cast<TTabSheet*>(Controls(i))) list.push_back(page);
  }
  return list;
}

void TPageControl::setActivePage(TTabSheet* page) {
  if (page && page->Parent() != this) {
    throw Exception(UnicodeString::fromUtf8("La hoja no pertenece a este control de páginas"));
  }
  activate(page);
}

int TPageControl::ActivePageIndex() const noexcept {
  const std::vector<TTabSheet*> list = pages();
  // A null activePage_ matches no entry, which gives -1.
  const auto it = std::find(list.begin(), list.end(), activePage_);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TPageControl::setActivePageIndex(int index) {
  const std::vector<TTabSheet*> list = pages();
  activate(index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)]
                                                               : nullptr);
}

TTabSheet* TPageControl::nextVisiblePage(bool forward) const {
  const std::vector<TTabSheet*> list = pages();
  const int count = static_cast<int>(list.size());
  const int from = ActivePageIndex();
  for (int step = 1; step <= count; ++step) {
    // With 3 pages and page 0 active, going back gives (0 - 1) % 3 = -1, and adding 3 makes it 2;
    // without that the index would be negative. With no active page the search starts at 0 going
    // forward and at 2 going back. The last step lands on the active page itself, so it is found
    // only when no other tab is visible.
    const int i = from < 0 ? (forward ? step - 1 : count - step)
                           : ((from + (forward ? step : -step)) % count + count) % count;
    if (list[static_cast<size_t>(i)]->TabVisible()) return list[static_cast<size_t>(i)];
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool forward) {
  TTabSheet* next = nextVisiblePage(forward);
  // The search can return the active page itself; OnChange must not run then.
  if (!next || next == activePage_) return;
  activate(next);
  if (OnChange) OnChange(this);
}

void TPageControl::pickedByUser(int index) {
  const std::vector<TTabSheet*> list = pages();
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  TTabSheet* page = list[static_cast<size_t>(index)];
  if (page == activePage_) return;
  activate(page);
  if (OnChange) OnChange(this);
}

void TPageControl::activate(TTabSheet* page) {
  if (page == activePage_) return;
  // Set before the calls below, because syncTabs() passes activePage_ on to the widget.
  activePage_ = page;
  for (TTabSheet* p : pages()) p->shownAsActive(p == page);
  // Only the shown page follows the client area; the one shown now takes it.
  Realign();
  syncTabs();
}

void TPageControl::tabVisibilityChanged(TTabSheet* page) {
  // activate() updates the tabs itself. If no visible tab is left it gets null, and no page shows.
  if (page == activePage_ && !page->TabVisible())
    activate(nextVisiblePage(true));
  else
    syncTabs();
}

void TPageControl::controlsChanged() {
  const std::vector<TTabSheet*> list = pages();
  const bool activeLeft =
      activePage_ && std::find(list.begin(), list.end(), activePage_) == list.end();
  // The page that left may be half destroyed: it is never read, only forgotten.
  if (activeLeft) activePage_ = nullptr;
  // A sole page becomes active by itself. With several pages and none active, as after
  // setActivePage(nullptr), a joining page does not change that.
  if (activeLeft || (!activePage_ && list.size() == 1)) {
    const auto visible =
        std::find_if(list.begin(), list.end(), [](const TTabSheet* p) { return p->TabVisible(); });
    activePage_ = visible == list.end() ? nullptr : *visible;
  }
  // Done even when the active page stays the same, because a sheet that has just joined must learn
  // whether it is shown; activate() would return early.
  for (TTabSheet* p : list) p->shownAsActive(p == activePage_);
  Realign();
  syncTabs();
}

void TPageControl::syncTabs() {
  auto* w = static_cast<PageControlWidget*>(widget());
  // Nothing is lost without a widget: syncWidget() calls this again when there is one.
  if (!w) return;
  w->syncTabs(pages(), activePage_);
  // The first tab gives the tab row its height.
  Realign();
}

int TPageControl::ClientWidth() const noexcept {
  if (auto* w = static_cast<const PageControlWidget*>(widget())) return w->pageArea().width();
  return std::max(Width() - kFrame, 0);
}

int TPageControl::ClientHeight() const noexcept {
  if (auto* w = static_cast<const PageControlWidget*>(widget())) return w->pageArea().height();
  // The default height gives 193 - 4 - 24 = 165; a height of 20 would give -8 and is held at 0.
  return std::max(Height() - kFrame - kTabRow, 0);
}

QWidget* TPageControl::createWidget(QWidget* container) {
  return new PageControlWidget(this, container);
}

void TPageControl::syncWidget() {
  TWinControl::syncWidget();
  auto* w = static_cast<PageControlWidget*>(widget());
  w->tabBar()->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::NoFocus);
  syncTabs();
}

void TPageControl::appendTabChain(std::vector<QWidget*>& chain) const {
  auto* w = static_cast<const PageControlWidget*>(widget());
  if (!w) return;
  // The tab row comes before the controls in the pages; with TabStop off only the row is left out.
  if (TabStop()) chain.push_back(w->tabBar());
  appendChildrenTabChain(chain);
}
