// The program's name where the clerk reads it: the host's window and the module's message
// boxes, on the window system of the run (message boxes only where there is a display).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMessageBox>

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "tests/controls/ModalDialog.h"
#include "tests/host/ClerkSession.h"

namespace {

using IdentityOnScreen = ClerkSession;

TEST_F(IdentityOnScreen, TheWindowAndTheMessageBoxesAreTitledPlanEducacional) {
  EXPECT_EQ(window_->windowTitle(), "Plan Educacional");
  EXPECT_EQ(Application->Title(), u"Plan Educacional");
  if (QGuiApplication::platformName() == u"offscreen")
    GTEST_SKIP() << "offscreen, messages go to the error stream, not to boxes";
  SetDialogResponder({});
  Application->setExceptionDisplay({});
  WithModalDialog([] { ShowMessage(u"Grabe el registro primero."); },
                  [](QWidget& box) {
                    EXPECT_NE(qobject_cast<QMessageBox*>(&box), nullptr);
                    EXPECT_EQ(box.windowTitle(), "Plan Educacional");
                  });
  WithModalDialog([] { Application->HandleException(Exception(u"Código de Tercero No Válido")); },
                  [](QWidget& box) { EXPECT_EQ(box.windowTitle(), "Plan Educacional"); });
}

}  // namespace
