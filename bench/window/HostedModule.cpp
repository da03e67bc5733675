/*
 * Loads the module into the task window and blocks until its docked window signals a paint, each
 * load first dropping the one before.
 */
#include "bench/window/HostedModule.h"

#include <QCoreApplication>
#include <stdexcept>

namespace {

constexpr std::chrono::seconds kPaintLimit{10};

}  // namespace

HostedModule::HostedModule(const std::string& path) : path_(path), keptOpen_(path) {
  QObject::connect(&window_, &TaskWindow::dockedWindowPainted, &paint_, &PaintWait::painted);
}

void HostedModule::load(const HostSignOn& signOn) {
  unload();
  // Comes after unload(), which runs events, because a paint reported before this load would end
  // the wait at once.
  paint_.reset();
  window_.loadModule(path_, signOn);
  window_.show();
  if (!paint_.wait(kPaintLimit))
    throw std::runtime_error("the module's window did not paint within " +
                             std::to_string(kPaintLimit.count()) + " s");
}

void HostedModule::unload() {
  if (!window_.isLoaded()) return;
  window_.unloadModule();
  QCoreApplication::processEvents();
}
