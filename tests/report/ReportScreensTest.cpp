// The preview and the page set-up dialog as the window system shows them, in a program
// that makes its own QApplication as a host does: saved as PNG files for a look by eye in
// the folder YANUVA_TEST_ARTIFACTS names (else the build's test-artefacts), offscreen and
// on the private X server. The preview opens with every tool in view and speaks Spanish,
// Qt's own key names too, in an application the library found rather than made.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/report/ReportPageSetupDialog.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewWindow.h"
#include "platform/vcl/Application.h"
#include "tests/host/EndToEndPlatform.h"
#include "tests/report/PreviewPages.h"

namespace {

QString ArtefactFolder() {
  const char* chosen = std::getenv("YANUVA_TEST_ARTIFACTS");
  const QString folder =
      chosen && *chosen ? QString::fromLocal8Bit(chosen) : QStringLiteral(YANUVA_TEST_ARTEFACTS);
  QDir().mkpath(folder);
  return folder;
}

// Shows `widget`, waits until the window system has it on screen and saves it as
// <name>-<platform>.png; returns the image saved.
QImage Capture(QWidget& widget, const QString& name) {
  widget.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
  QApplication::processEvents();
  const QImage shot = widget.grab().toImage();
  const QString file =
      QDir(ArtefactFolder())
          .filePath(QStringLiteral("%1-%2.png").arg(name, QGuiApplication::platformName()));
  EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
  return shot;
}

class ReportScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingDisplay(); !missing.empty()) GTEST_SKIP() << missing;
    App().Initialize();
  }
};

TEST_F(ReportScreens, ThePreviewShowsEveryToolInSpanish) {
  ReportPreviewWindow window(FourPreviewPages(), ReportPreviewOptions{});
  window.showPage(2);
  const QImage shot = Capture(window, QStringLiteral("report-preview"));
  EXPECT_EQ(shot.width(), window.width() * shot.devicePixelRatio());
  auto* bar = window.findChild<QToolBar*>("tbrPreview");
  EXPECT_FALSE(bar->findChild<QToolButton*>("qt_toolbar_ext_button")->isVisible());
  EXPECT_EQ(window.findChild<QAction*>("actPrior")->toolTip(), "Página anterior (Re Pág)");
}

// The desktop theme's icons where it has them (Adwaita, as a GNOME desktop sets it).
TEST_F(ReportScreens, ThePreviewUnderTheAdwaitaTheme) {
  const QString theme = QIcon::themeName();
  const QStringList searchPaths = QIcon::themeSearchPaths();
  QIcon::setThemeSearchPaths(searchPaths + QStringList{QStringLiteral("/usr/share/icons")});
  QIcon::setThemeName(QStringLiteral("Adwaita"));
  {
    ReportPreviewWindow window(FourPreviewPages(), ReportPreviewOptions{});
    Capture(window, QStringLiteral("report-preview-adwaita"));
    EXPECT_EQ(window.findChild<QAction*>("actPrint")->icon().name(), "document-print");
  }
  QIcon::setThemeName(theme);
  QIcon::setThemeSearchPaths(searchPaths);
}

TEST_F(ReportScreens, ThePageSetUpDialog) {
  ReportPageSetupDialog dialog(ReportPage{}, nullptr);
  const QImage shot = Capture(dialog, QStringLiteral("report-page-setup"));
  EXPECT_GT(shot.width(), 0);
}

}  // namespace
