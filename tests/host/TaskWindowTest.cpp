/*
 * Loads the real module into a TaskWindow, checks that its window is docked, follows the size of
 * the dock area and is gone after closing, and that a module path that does not exist raises an
 * error and leaves nothing loaded.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include "host/TaskWindow.h"
#include "platform/rtl/Exceptions.h"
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
