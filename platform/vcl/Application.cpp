#include "platform/vcl/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/GuiRuntime.h"
#include "platform/vcl/WidgetBinding.h"

TApplication* Application = nullptr;

namespace {

// Lives from library load to unload: frees the Application's components before the
// QApplication this library may have made.
struct LibraryState {
  LibraryState() : app(std::make_unique<TApplication>()) { Application = app.get(); }
  ~LibraryState() {
    // Application is cleared only after the reset, so it is not null while the owned components
    // are being destroyed.
    app.reset();
    Application = nullptr;
    ReleaseWidgetApplication();
  }
  std::unique_ptr<TApplication> app;
};

LibraryState state;

UnicodeString messageOf(const std::exception& error) {
  // An Exception carries its text as Unicode; what() of other exceptions is read as UTF-8.
  if (auto* e = dynamic_cast<const Exception*>(&error)) return e->Message();
  return UnicodeString::fromUtf8(error.what());
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::HandleException(const std::exception& error) {
  const UnicodeString message = messageOf(error);
  if (display_) {
    display_(message);
    return;
  }
  if (IsHeadless()) {
    WriteHeadless(message);
    return;
  }
  const QString title = title_.isEmpty() ? QStringLiteral("Error") : toQString(title_);
  QMessageBox::critical(QApplication::activeWindow(), title, toQString(message));
}

void TApplication::Initialize() { EnsureWidgetApplication(); }

void TApplication::Shutdown() noexcept {
  if (OwnsWidgetApplication()) ReleaseWidgetApplication();
}

void TApplication::ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

TApplication& App() { return *Application; }

void FreeApplicationComponents() noexcept {
  if (!Application) return;
  // The count is read again on each pass, so the loop stays correct if deleting one component also
  // removes others.
  while (Application->ComponentCount() > 0)
    delete Application->Components(Application->ComponentCount() - 1);
}
