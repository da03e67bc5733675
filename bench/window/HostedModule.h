#pragma once
// HostedModule: the module file loaded the way yanuva-host loads it: a task window
// (TaskWindow) loads it with a sign-on, docks its window and is shown, and the load ends
// with the docked window's first paint. The object keeps a library handle of its own on
// the file for its whole life, so the task window's dlopen finds the file mapped and
// only counts a reference: a load costs YOpLoadDllW, the docking and the first paint, not
// the mapping of the file.
// Thread rule: user-interface thread only; requires a QApplication.

#include <QWidget>
#include <string>

#include "bench/window/PaintWait.h"
#include "host/ModuleLibrary.h"
#include "host/TaskWindow.h"

class HostedModule {
 public:
  // Raises the loader's Exception when the file does not load.
  explicit HostedModule(const std::string& path);
  HostedModule(const HostedModule&) = delete;
  HostedModule& operator=(const HostedModule&) = delete;

  // Unloads an earlier load, then loads the module signed on with `signOn`, shows the task
  // window and runs the event loop until the docked window has painted. Raises the
  // module's errors, or std::runtime_error when no paint came within a few seconds.
  void load(const HostSignOn& signOn);
  // YOpUnLoadDll, then the task window lets go of the library and the events the
  // unloading left run. Does nothing when nothing is loaded.
  void unload();

  // The docked window of the module loaded now; null when none. Owned by the module.
  QWidget* dockedWindow() const noexcept { return window_.dockedWindow(); }

 private:
  std::string path_;
  ModuleLibrary keptOpen_;  // declared first: outlives the task window's handle
  TaskWindow window_;
  PaintWait paint_;
};
