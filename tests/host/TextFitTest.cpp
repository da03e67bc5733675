// Every text of the plan window's two pages, of a value list and of the report preview
// shows whole, in the fonts this machine draws them with: labels, buttons, group titles,
// tabs, column titles and the grids' cells on screen each fit the room they have. The
// pages and the value list are saved as PNG files, in the folder that
// YANUVA_TEST_ARTEFACTS names, else in the test's own temporary folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/host/ClerkSession.h"
#include "tests/host/CutTexts.h"

namespace {

using Texts = std::vector<std::string>;

class TextFit : public ClerkSession {
 protected:
  void SetUp() override {
    ClerkSession::SetUp();
    if (const char* named = std::getenv("YANUVA_TEST_ARTEFACTS"); named && *named)
      folder_ = QString::fromLocal8Bit(named);
    else
      folder_ = temporary_.path();
  }

  // Saves what `widget` shows as <folder>/text-fit-<platform>-<name>.png and reads it back.
  void save(QWidget& widget, const char* name) {
    const QString file = folder_ + "/text-fit-" + QGuiApplication::platformName() + "-" +
                         QString::fromLatin1(name) + ".png";
    ASSERT_TRUE(widget.grab().save(file, "PNG")) << file.toStdString();
    EXPECT_EQ(QImage(file).size(), widget.size()) << file.toStdString();
  }

  // Clicks `button` of the docked window and runs `inside` on the modal window named
  // `modal` once `ready` holds for it; `inside` closes it.
  void insideModal(const char* button, const char* modal,
                   const std::function<bool(QWidget&)>& ready,
                   const std::function<void(QWidget&)>& inside) {
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      if (ran || !shown || shown->objectName() != modal || !ready(*shown)) return;
      ran = true;
      inside(*shown);
    });
    poll.start(20);
    auto* target = widget<QAbstractButton>(button);
    ASSERT_NE(target, nullptr) << button;
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kWaitMs));
    poll.stop();
    EXPECT_TRUE(ran) << modal << " was not shown";
  }

  QTemporaryDir temporary_;
  QString folder_;
};

TEST_F(TextFit, ThePlanWindowsPagesShowEveryTextWhole) {
  for (const char* sheet : {"TbShtGrd", "TbShtFrm"}) {
    SCOPED_TRACE(sheet);
    ASSERT_NO_FATAL_FAILURE(showPage(sheet));
    QWidget& window = *window_->dockedWindow();
    // Under load the window manager's sizing may reach the window after the page shows: a
    // text cut for good stays cut however long this waits.
    Texts cut;
    const bool whole = QTest::qWaitFor(
        [&] {
          cut = CutTexts(window, true);
          return cut.empty();
        },
        kWaitMs);
    EXPECT_TRUE(whole) << "docked " << window.width() << "x" << window.height() << ", top "
                       << window.window()->width() << "x" << window.window()->height()
                       << " visible " << window.isVisible() << " parent "
                       << (window.parentWidget() ? window.parentWidget()->objectName().toStdString()
                                                 : std::string("none"))
                       << " " << (window.parentWidget() ? window.parentWidget()->width() : -1)
                       << "x" << (window.parentWidget() ? window.parentWidget()->height() : -1)
                       << " native " << window.testAttribute(Qt::WA_NativeWindow) << " top "
                       << window.window()->metaObject()->className() << " dock at "
                       << (window.parentWidget() ? window.parentWidget()->x() : -1) << ","
                       << (window.parentWidget() ? window.parentWidget()->y() : -1)
                       << " top visible " << window.window()->isVisible();
    EXPECT_EQ(cut, Texts{});
    ASSERT_NO_FATAL_FAILURE(save(window, sheet));
  }
}

TEST_F(TextFit, AValueListShowsItsTitlesAndNamesWhole) {
  ASSERT_NO_FATAL_FAILURE(showPage("TbShtFrm"));
  Texts cut;
  // The third parties: every row listed at once.
  insideModal(
      "YPField2", "Captura",
      [](QWidget& dialog) {
        auto* grid = dialog.findChild<QTableView*>("DBGrid1");
        return grid && grid->model()->rowCount() > 0;
      },
      [&](QWidget& dialog) {
        QApplication::processEvents();
        cut = CutTexts(dialog, true);
        auto* grid = dialog.findChild<QTableView*>("DBGrid1");
        int columns = 0;
        for (int i = 0; i < grid->model()->columnCount(); ++i) columns += grid->columnWidth(i);
        EXPECT_GE(columns, grid->viewport()->width() - 1) << "the names fill the list";
        EXPECT_LE(columns, grid->viewport()->width()) << "and need no scrolling";
        save(dialog, "Captura");
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("BitBtn2"), Qt::LeftButton);
      });
  EXPECT_EQ(cut, Texts{});
  EXPECT_EQ(shown_, Texts{});
}

TEST_F(TextFit, ThePreviewShowsItsTextsWhole) {
  Texts cut;
  insideModal(
      "spbPreview", "ReportPreview", [](QWidget&) { return true; },
      [&](QWidget& preview) {
        QApplication::processEvents();
        cut = CutTexts(preview, false);
        preview.findChild<QAction*>("actClose")->trigger();
      });
  EXPECT_EQ(cut, Texts{});
  EXPECT_EQ(shown_, Texts{});
}

}  // namespace
