// The preview's tool bar, offscreen: every tool and "Página n de N" in view at the plan
// window's width (nothing pushed behind the overflow button), a picture on every tool
// (our own glyphs without a desktop theme, the theme's icons with one) and tool tips that
// name the tool and its keys in Spanish.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>

#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewWindow.h"
#include "platform/vcl/Application.h"
#include "tests/report/PreviewPages.h"

namespace {

constexpr int kPlanWindowWidth = 817;

// Whether the icon paints something at the tool bar's size.
bool Paints(const QIcon& icon) {
  const QImage image = icon.pixmap(16, 16).toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) return true;
  return false;
}

class ReportPreviewToolBar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void open() {
    window_ = std::make_unique<ReportPreviewWindow>(FourPreviewPages(), ReportPreviewOptions{});
    window_->show();
  }
  QToolBar* bar() { return window_->findChild<QToolBar*>("tbrPreview"); }
  QAction* action(const char* name) { return window_->findChild<QAction*>(name); }

  std::unique_ptr<ReportPreviewWindow> window_;
};

TEST_F(ReportPreviewToolBar, OpensWideEnoughForItsTools) {
  open();
  EXPECT_GE(window_->width(), kPlanWindowWidth);
  EXPECT_LE(bar()->sizeHint().width(), kPlanWindowWidth);
}

TEST_F(ReportPreviewToolBar, AtThePlanWindowsWidthEveryToolIsInView) {
  open();
  window_->resize(kPlanWindowWidth, 600);
  QApplication::processEvents();
  ASSERT_EQ(bar()->width(), kPlanWindowWidth);
  auto* overflow = bar()->findChild<QToolButton*>("qt_toolbar_ext_button");
  ASSERT_NE(overflow, nullptr);
  EXPECT_FALSE(overflow->isVisible());
  int shown = 0;
  for (QAction* entry : bar()->actions()) {
    if (!entry->isVisible() || entry->isSeparator()) continue;
    QWidget* tool = bar()->widgetForAction(entry);
    ASSERT_NE(tool, nullptr);
    SCOPED_TRACE(entry->objectName().toStdString() + tool->objectName().toStdString());
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(bar()->rect().contains(tool->geometry()));
    ++shown;
  }
  EXPECT_EQ(shown, 22);  // 20 tools, the find edit and the page number
  for (const char* part : {"lblPage", "edtPage", "lblPageCount"}) {
    SCOPED_TRACE(part);
    EXPECT_TRUE(window_->findChild<QWidget*>(part)->isVisible());
  }
  EXPECT_EQ(window_->findChild<QLabel*>("lblPage")->text(), "Página");
  EXPECT_EQ(window_->findChild<QLineEdit*>("edtPage")->text(), "1");
  EXPECT_EQ(window_->findChild<QLabel*>("lblPageCount")->text(), "de 4");
}

TEST_F(ReportPreviewToolBar, WithoutADesktopThemeEveryToolShowsOurGlyph) {
  ASSERT_TRUE(QIcon::themeName().isEmpty()) << "the offscreen platform has no icon theme";
  open();
  int tools = 0;
  for (QAction* entry : window_->findChildren<QAction*>()) {
    if (!entry->objectName().startsWith(u"act")) continue;
    SCOPED_TRACE(entry->objectName().toStdString());
    ++tools;
    EXPECT_TRUE(entry->icon().name().isEmpty());
    EXPECT_TRUE(Paints(entry->icon()));
  }
  EXPECT_EQ(tools, 23);  // with the export menu's two entries and the tools menu's search
}

// Adwaita (adwaita-icon-theme) as the desktop's theme: its icons where it has them, our
// glyph where it has none (it has no "fit to width").
TEST_F(ReportPreviewToolBar, UnderADesktopThemeTheToolsTakeItsIcons) {
  const QStringList searchPaths = QIcon::themeSearchPaths();
  QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
  QIcon::setThemeName(QStringLiteral("Adwaita"));
  open();
  const struct {
    const char* action;
    const char* icon;  // empty: our glyph
  } cases[] = {{"actPrint", "document-print"}, {"actZoomIn", "zoom-in"},
               {"actNext", "go-next"},         {"actPageSetup", "document-page-setup"},
               {"actClose", "window-close"},   {"actPageWidth", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(action(c.action)->icon().name().toStdString(), c.icon);
    EXPECT_TRUE(Paints(action(c.action)->icon()));
  }
  window_.reset();
  QIcon::setThemeName(QString());
  QIcon::setThemeSearchPaths(searchPaths);
}

TEST_F(ReportPreviewToolBar, ToolTipsNameTheToolAndItsKeysInSpanish) {
  open();
  const struct {
    const char* action;
    const char* tip;
  } cases[] = {{"actPrint", "Imprimir (Control+P)"},
               {"actPrior", "Página anterior (Re Pág)"},
               {"actNext", "Página siguiente (Av Pág)"},
               {"actLast", "Última página (Control+Fin)"},
               {"actExport", "Exportar"},
               {"actPageSetup", "Configurar página"},
               {"actTools", "Herramientas"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(action(c.action)->toolTip().toStdString(), c.tip);
  }
}

}  // namespace
