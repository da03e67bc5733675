// Page controls and their sheets: which page is active and when OnChange runs, switching
// with code and with the keyboard, the sheet filling the client area, and the widget's
// tabs following the model.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "ActiveForm.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"

namespace {

// Each test gets a fresh form with one page control and three sheets, and drives it from two
// sides: calls on the model, and Qt events sent to the QTabWidget behind it. The handler set in
// SetUp counts into `changes`, which tells switches that notify (SelectNextPage, a tab chosen in
// the tab bar, Ctrl+Tab) from silent ones (setActivePage, setActivePageIndex, Show, hiding or
// deleting a sheet). Tests on the widget side first bring the form up with Handle, Show or
// ShowActive, and then use tabs().
class PageControlTest : public ::testing::Test {
 protected:
  // googletest calls this once, before it constructs the first fixture, so the application is
  // initialized before the `form` member exists.
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    form.setBounds(0, 0, 420, 320);
    pages = new TPageControl(&form);
    pages->setName(u"PgcPlan");
    pages->setBounds(10, 10, 400, 300);
    pages->setParent(&form);
    // The order of these three calls fixes the page indexes the tests rely on: datos 0, pagos 1,
    // notas 2.
    datos = sheet(u"TbsDatos", u"&Datos");
    pagos = sheet(u"TbsPagos", u"Pa&gos");
    notas = sheet(u"TbsNotas", u"Notas");
    // Set after the sheets have joined, so nothing that happens while the fixture is being built
    // is counted.
    pages->OnChange = [this](TComponent* sender) {
      EXPECT_EQ(sender, pages);
      ++changes;
    };
  }
  TTabSheet* sheet(const char16_t* name, const char16_t* caption) {
    auto* s = new TTabSheet(&form);
    s->setName(name);
    s->setCaption(caption);
    s->setPageControl(pages);
    return s;
  }
  TEdit* editOn(TTabSheet* page, const char16_t* name) {
    auto* edit = new TEdit(&form);
    edit->setName(name);
    edit->setBounds(10, 10, 100, 21);
    edit->setParent(page);
    return edit;
  }
  // qobject_cast gives null for a missing widget as well as for one of another class, so one null
  // check in a test covers both.
  QTabWidget* tabs() const { return qobject_cast<QTabWidget*>(pages->widget()); }

  TForm form{nullptr};
  TPageControl* pages;
  TTabSheet* datos;
  TTabSheet* pagos;
  TTabSheet* notas;
  int changes = 0;
};

TEST_F(PageControlTest, TheFirstPageIsActiveAndCodeSwitchesWithoutOnChange) {
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->Pages(1), pagos);
  EXPECT_EQ(pagos->PageIndex(), 1);
  EXPECT_EQ(pages->ActivePage(), datos);
  pages->setActivePageIndex(2);
  EXPECT_EQ(pages->ActivePage(), notas);
  EXPECT_TRUE(notas->Visible());
  EXPECT_FALSE(datos->Visible());
  pagos->Show();
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  // An index past the last page is not clamped to 2: it clears the active page, and the index then
  // reads -1.
  pages->setActivePageIndex(7);
  EXPECT_EQ(pages->ActivePage(), nullptr);
  EXPECT_EQ(pages->ActivePageIndex(), -1);
  EXPECT_EQ(changes, 0);
}

TEST_F(PageControlTest, SelectNextPageWrapsAndPassesHiddenTabsBy) {
  struct Case {
    const char* name;
    int from;
    bool forward;
    bool pagosTab;
    bool notasTab;
    int expected;
  };
  // With pages 0 to 2, forward from 2 wraps to 0, and forward from 0 with the tab of page 1 hidden
  // lands on 2. A start of -1 means no active page: forward then takes the first page and backward
  // the last.
  const Case cases[] = {
      {"forward", 0, true, true, true, 1},
      {"forward from the last wraps", 2, true, true, true, 0},
      {"backward from the first wraps", 0, false, true, true, 2},
      {"a hidden tab is passed by", 0, true, false, true, 2},
      {"from no page forward", -1, true, true, true, 0},
      {"from no page backward", -1, false, true, true, 2},
      {"the only visible tab stays", 0, true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tab visibility comes before the start page, because hiding the active page makes another one
    // active and would undo `from`.
    pagos->setTabVisible(c.pagosTab);
    notas->setTabVisible(c.notasTab);
    pages->setActivePageIndex(c.from);
    changes = 0;
    pages->SelectNextPage(c.forward);
    EXPECT_EQ(pages->ActivePageIndex(), c.expected);
    // OnChange runs once for a real move. In the last row the search ends where it began, 0 to 0,
    // and stays silent.
    EXPECT_EQ(changes, c.expected == c.from ? 0 : 1);
  }
}

TEST_F(PageControlTest, HidingOrRemovingTheActivePageShowsAnother) {
  pages->setActivePage(pagos);
  pagos->setTabVisible(false);
  EXPECT_EQ(pages->ActivePage(), notas);
  // The sheet leaves the page control on deletion. The next page shown is datos (0), not pagos
  // (1), whose tab is still hidden although PageCount counts it. `notas` dangles from here on.
  delete notas;
  EXPECT_EQ(pages->ActivePage(), datos);
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(changes, 0);
}

TEST_F(PageControlTest, ASheetBelongsToOnePageControl) {
  // Locals are destroyed in reverse order, so `stranger` goes before the page control it joined.
  TPageControl other(nullptr);
  TTabSheet stranger(nullptr);
  stranger.setPageControl(&other);
  try {
    pages->setActivePage(&stranger);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "La hoja no pertenece a este control de páginas"_us);
  }
  TPanel panel(nullptr);
  try {
    stranger.setParent(&panel);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Una hoja de pestaña solo puede estar en un control de páginas"_us);
  }
  // Both refusals leave things as they were: the sheet keeps its owner control and `pages` its
  // active page.
  EXPECT_EQ(stranger.PageControl(), &other);
  EXPECT_EQ(pages->ActivePage(), datos);
}

// Before the window is shown, the sheet's size is computed from the control's 400 by 300: 400 - 4
// = 396 wide and 300 - 4 - 24 = 272 high. Once shown, Qt's own layout decides, so the test
// measures the area instead of assuming it.
TEST_F(PageControlTest, TheSheetFillsTheClientAreaAndItsChildrenKeepTheirBounds) {
  TEdit* codigo = editOn(datos, u"EdtCodigo");
  // Without a window: a 4-pixel frame and a 24-pixel tab row.
  EXPECT_EQ(QRect(datos->Left(), datos->Top(), datos->Width(), datos->Height()),
            QRect(0, 0, 396, 272));
  form.Show();  // Qt lays the pages out in a shown window
  // The parent of a page inside a QTabWidget is its internal stack, whose size is the room a page
  // gets.
  const QRect area(QPoint(0, 0), tabs()->currentWidget()->parentWidget()->size());
  EXPECT_EQ(QRect(datos->Left(), datos->Top(), datos->Width(), datos->Height()), area);
  EXPECT_EQ(datos->widget()->geometry(), area);
  EXPECT_EQ(codigo->widget()->parentWidget(), datos->widget());
  EXPECT_EQ(codigo->widget()->geometry(), QRect(10, 10, 100, 21));
  pages->setHeight(200);
  EXPECT_EQ(datos->Height(), area.height() - 100);
  // pagos was not the active page during the resize, yet has the new height once it is shown.
  pages->setActivePage(pagos);
  EXPECT_EQ(pagos->Height(), area.height() - 100);
}

TEST_F(PageControlTest, TheTabsFollowTheModelAndAClickedTabRunsOnChange) {
  form.Handle();
  QTabWidget* widget = tabs();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->objectName(), "PgcPlan");
  ASSERT_EQ(widget->count(), 3);
  EXPECT_EQ(widget->tabText(1), "Pa&gos");
  EXPECT_EQ(widget->currentWidget(), datos->widget());
  notas->setCaption(u"Observaciones");
  pagos->setTabVisible(false);
  // A hidden tab keeps its place, so notas is still tab 2 while tab 1 is hidden.
  EXPECT_EQ(widget->tabText(2), "Observaciones");
  EXPECT_FALSE(widget->isTabVisible(1));
  pages->setActivePage(pagos);  // code may show a page whose tab is hidden
  EXPECT_EQ(widget->currentWidget(), pagos->widget());
  EXPECT_EQ(changes, 0);

  // The change starts in Qt's tab bar and not in the model, so it counts as the user's and runs
  // OnChange.
  widget->tabBar()->setCurrentIndex(2);
  EXPECT_EQ(pages->ActivePage(), notas);
  EXPECT_EQ(changes, 1);
  // A sheet added once the widget exists gets its tab at the end and does not take over as current
  // page.
  auto* late = sheet(u"TbsLate", u"Anexos");
  ASSERT_EQ(widget->count(), 4);
  EXPECT_EQ(widget->widget(3), late->widget());
  EXPECT_EQ(widget->currentWidget(), notas->widget());
}

TEST_F(PageControlTest, CtrlTabSwitchesPagesFromAnywhereInsideAndMovesTheFocus) {
  TEdit* codigo = editOn(datos, u"EdtCodigo");
  TEdit* valor = editOn(pagos, u"EdtValor");
  TEdit* outside = new TEdit(&form);
  outside->setBounds(0, 0, 10, 10);
  outside->setParent(&form);
  ShowActive(form);
  codigo->widget()->setFocus();
  // The key goes to whichever widget has the focus. The switch must also move the focus to the
  // edit on the new page, since the next key press is sent there.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pages->ActivePage(), pagos);
  EXPECT_EQ(QApplication::focusWidget(), valor->widget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                  Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pages->ActivePage(), datos);
  EXPECT_EQ(QApplication::focusWidget(), codigo->widget());
  tabs()->tabBar()->setFocus();
  QTest::keyClick(tabs()->tabBar(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pages->ActivePage(), pagos);
  // Three switches by keyboard: forward from codigo, back from valor, and forward again from the
  // tab bar itself.
  EXPECT_EQ(changes, 3);
  // The focus outside the page control leaves Ctrl+Tab to others.
  outside->widget()->setFocus();
  QTest::keyClick(outside->widget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pages->ActivePage(), pagos);
}

}  // namespace
