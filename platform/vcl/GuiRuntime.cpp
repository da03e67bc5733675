#include "platform/vcl/GuiRuntime.h"

#include <QApplication>
#include <QGuiApplication>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/FocusRing.h"
#include "platform/vcl/FontFaces.h"
#include "platform/vcl/QtTranslations.h"

namespace {

// Deleted by ReleaseWidgetApplication when the library's state goes, after the widgets;
// a plain pointer so that no destructor of its own runs out of that order.
QApplication* ownApplication = nullptr;
bool processExiting = false;
bool libraryUnloading = false;

// An exit handler of a shared library runs at process exit, and also when the library is
// unloaded with dlclose: then Qt's globals are all still there, and the library's state
// deletes everything it made, the QApplication too, before the code goes away.
void atProcessExit() {
  if (libraryUnloading) return;
  processExiting = true;
  // Qt's pool threads (image conversions, scaling) wait half a minute for more work after
  // their last task: joined here, so that none is still running while the process ends.
  if (QThreadPool* pool = QThreadPool::globalInstance()) pool->waitForDone();
  FreeApplicationComponents();
}

// On dlclose this runs before the library's exit handlers and static objects (the loader
// calls the library's own finalizers first, the C++ ones last); at process exit it runs
// after all of them.
__attribute__((destructor)) void atLibraryUnload() { libraryUnloading = true; }

bool hasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

void EnsureWidgetApplication() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    LoadQtTranslations();
    InstallFontFaces();
    FollowFocusWithRing();
    return;
  }
  if (QCoreApplication::instance())
    throw Exception(UnicodeString::fromUtf8("La aplicación no admite ventanas"));
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !hasDisplay())
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to both for its whole life.
  static int argc = 1;
  static char name[] = "yvcl";
  static char* argv[] = {name, nullptr};
  ownApplication = new QApplication(argc, argv);
  std::atexit(atProcessExit);
  LoadQtTranslations();
  InstallFontFaces();
  FollowFocusWithRing();
}

bool IsHeadless() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  return QGuiApplication::platformName() == QLatin1String("offscreen") ||
         QGuiApplication::platformName() == QLatin1String("minimal");
}

void WriteHeadless(const UnicodeString& message) {
  std::fprintf(stderr, "%s\n", message.toUtf8().c_str());
}

bool OwnsWidgetApplication() noexcept { return ownApplication != nullptr; }

void ReleaseWidgetApplication() noexcept {
  if (processExiting) return;
  StopFollowingFocus();
  if (!ownApplication) return;
  FreeApplicationComponents();
  delete ownApplication;
  ownApplication = nullptr;
}
