#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "host/TaskWindow.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/UserSettings.h"
#include "suite/base/SessionGlobals.h"
#include "tests/support/QtTestApplication.h"

namespace {

class TaskWindowTest : public testing::Test {
 protected:
  // No server: the docking does not need a session.
  HostSignOn signOn() {
    return {u"DCOM", u"ALIAS", u"", u"ana", u"clave", u"5", u"a \"b c\"", u"18.0;2024-01-01"};
  }
};

TEST_F(TaskWindowTest, DocksTheModuleWindowForwardsSizesAndUnloadsOnClose) {
  // Three rounds in one process show that the module can be loaded again after it was unloaded.
  for (int round = 0; round < 3; ++round) {
    TaskWindow window;
    window.loadModule(ZIRIRIDA_PATH, signOn());
    EXPECT_EQ(gHandleTareas, window.taskHandle());
    EXPECT_EQ(gStParUsu.toUtf8(), "ana");
    QWidget* docked = window.dockedWindow();
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(docked->parentWidget(), window.dockArea());
    EXPECT_FALSE(docked->isWindow());

    window.show();
    window.resize(900, 640);
    // Resize and layout events wait in the queue, so they are handled before the sizes are
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(docked->size(), window.dockArea()->size());
    EXPECT_EQ(window.dockArea()->size(), QSize(900, 640));

    window.close();
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(window.dockedWindow(), nullptr);  // the module freed its window
  }
}

// A resize from outside the module (a late native configure on a loaded X server) does not
// leave the docked window smaller than its dock.
TEST_F(TaskWindowTest, TheDockedWindowComesBackToTheDocksSizeAfterAResizeFromOutside) {
  TaskWindow window;
  window.loadModule(ZIRIRIDA_PATH, signOn());
  window.show();
  window.resize(900, 640);
  QCoreApplication::processEvents();
  QWidget* docked = window.dockedWindow();
  ASSERT_NE(docked, nullptr);
  docked->resize(100, 30);
  EXPECT_TRUE(QTest::qWaitFor([&] { return docked->size() == window.dockArea()->size(); }))
      << docked->width() << "x" << docked->height();
  window.close();
}

// The File menu's "Salir" of the docked window, as the clerk chooses it.
QAction* salir(QWidget* docked) {
  for (QAction* action : docked->findChildren<QAction*>())
    if (action->text() == QStringLiteral("&Salir")) return action;
  return nullptr;
}

TEST_F(TaskWindowTest, SalirClosesTheModuleAndEndsTheHostsEventLoop) {
  TaskWindow window;
  window.loadModule(ZIRIRIDA_PATH, signOn());
  window.show();
  QAction* action = salir(window.dockedWindow());
  ASSERT_NE(action, nullptr);
  QTimer::singleShot(0, action, &QAction::trigger);
  // Only a guard for a host that would never end: exit status 2.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
  guard.start(60000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(window.isLoaded());
  EXPECT_FALSE(window.isVisible());
}

// The module's close handlers decide: a close they refuse leaves both windows open.
TEST_F(TaskWindowTest, ACloseTheModuleRefusesKeepsTheHostOpen) {
  TaskWindow window;
  window.loadModule(ZIRIRIDA_PATH, signOn());
  window.show();
  QCoreApplication::processEvents();
  auto* form = dynamic_cast<TForm*>(FindControl(static_cast<HWND>(window.dockedWindow()->winId())));
  ASSERT_NE(form, nullptr);
  form->OnCloseQuery = [](TComponent*, bool& canClose) { canClose = false; };
  QAction* action = salir(window.dockedWindow());
  ASSERT_NE(action, nullptr);
  action->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.isLoaded());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.dockedWindow()->isVisible());
}

// A host hidden (or minimised) takes its docked window with it: the module stays.
TEST_F(TaskWindowTest, HidingTheHostKeepsTheModule) {
  TaskWindow window;
  window.loadModule(ZIRIRIDA_PATH, signOn());
  window.show();
  QCoreApplication::processEvents();
  window.hide();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.isLoaded());
  EXPECT_FALSE(window.dockedWindow()->isHidden());
}

// Each window stands for a run of the host, on the program's own settings
// (tests/support/PrivateTestFolders.cpp).
TEST_F(TaskWindowTest, TheWindowComesBackWhereAndAsBigAsTheClerkLeftIt) {
  SetUserSetting(QStringLiteral("host/geometry"), QVariant());
  QSize first;
  {
    TaskWindow window;
    EXPECT_EQ(window.windowTitle(), "Plan Educacional");
    EXPECT_FALSE(window.windowIcon().isNull());
    window.loadModule(ZIRIRIDA_PATH, signOn());
    first = window.size();
    window.show();
    window.setGeometry(70, 50, 700, 520);
    QCoreApplication::processEvents();
    window.close();
  }
  EXPECT_NE(first, QSize(700, 520));
  TaskWindow again;
  again.loadModule(ZIRIRIDA_PATH, signOn());
  again.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(again.geometry(), QRect(70, 50, 700, 520));
  EXPECT_EQ(again.dockedWindow()->size(), again.dockArea()->size());
  again.close();
}

// Docking reparents native windows, which Qt's offscreen platform warns of once per window;
// a load apart (the runs that only write files) reparents nothing.
TEST_F(TaskWindowTest, DockingSaysNothingAndALoadApartLeavesTheWindowAlone) {
  static std::vector<std::string> warnings;
  warnings.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings.push_back(text.toStdString());
      });
  {
    TaskWindow docked;
    docked.loadModule(ZIRIRIDA_PATH, signOn());
    EXPECT_EQ(docked.dockedWindow()->parentWidget(), docked.dockArea());
    qWarning("después del acople");
  }
  TaskWindow apart;
  apart.loadModule(ZIRIRIDA_PATH, signOn(), TaskWindow::Docking::Apart);
  ASSERT_NE(apart.dockedWindow(), nullptr);
  EXPECT_TRUE(apart.dockedWindow()->isWindow());
  EXPECT_TRUE(apart.dockedWindow()->isHidden());
  apart.unloadModule();
  qInstallMessageHandler(previous);
  EXPECT_EQ(warnings, std::vector<std::string>{"después del acople"})
      << "the handler before is back, and hears every other message";
}

TEST_F(TaskWindowTest, ModuleThatDoesNotLoadIsAnError) {
  TaskWindow window;
  try {
    window.loadModule("/no/existe/ZIrIrida.ymdl", signOn());
    FAIL() << "should have failed";
  } catch (const Exception& error) {
    // rfind with position 0 tests only the start of the message, because the reason after the
    // colon comes from the system's loader.
    EXPECT_EQ(error.Message().toUtf8().rfind(
                  "No se puede cargar el módulo /no/existe/ZIrIrida.ymdl: ", 0),
              0u)
        << error.Message().toUtf8();
  }
  EXPECT_FALSE(window.isLoaded());
}

}  // namespace
