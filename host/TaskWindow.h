#pragma once
// TaskWindow: the host's main window, the task window the module's window docks into. It
// opens the module file, signs on through YOpLoadDllW with its own window handle, docks
// the returned window in its client area, forwards every size of that area through
// CambiarTamano, and on close calls YOpUnLoadDll before closing the library. When the
// module's window closes itself (its File menu's "Salir", after its own close handlers
// allowed it), this window closes too, unloading the module: the host's work is done.
// Closing this window while the module's shows asks the module's window to close first, so
// its close handlers may keep both open.
// Loading and unloading may repeat in one process. The window is titled with the program's
// name and icon, and remembers where the clerk left it and its size between runs
// (UserSettings.h): written when a shown window closes, restored when a module docks.
// Thread rule: user-interface thread only; requires a QApplication.

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>

#include "host/ModuleLibrary.h"

// The eight texts of the sign-on, in the module's argument order after the window handle.
struct HostSignOn {
  std::u16string protocol;
  std::u16string alias;
  std::u16string server;
  std::u16string user;
  std::u16string password;  // a secret: passed on, never shown
  std::u16string company;
  std::u16string params;
  std::u16string client;  // "VERSION;DATE"
};

class TaskWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit TaskWindow(QWidget* parent = nullptr);
  ~TaskWindow() override;  // unloads a module still loaded

  // Whether the module's window docks here, or stays apart, never shown (for runs that only
  // write files: nothing is reparented then).
  enum class Docking { Docked, Apart };

  // Opens the module at `path`, loads it and docks its window, sizing this window to it
  // (or to where the clerk last left it).
  // Raises the module's or the loader's Exception; then whatever the module had created is
  // freed and the library closed again. Requires: no module loaded.
  void loadModule(const std::string& path, const HostSignOn& signOn,
                  Docking docking = Docking::Docked);
  // YOpUnLoadDll, then the library closes; does nothing when none is loaded.
  void unloadModule();

  bool isLoaded() const noexcept { return module_ != nullptr; }
  ModuleLibrary* module() const noexcept { return module_.get(); }
  // The module's window, docked here unless loaded apart; null when none (or once the
  // module freed it).
  QWidget* dockedWindow() const noexcept { return docked_; }
  QWidget* dockArea() const noexcept { return dock_; }
  // The handle passed to the module as its task window.
  uint32_t taskHandle();

 signals:
  // The docked window painted itself (emitted for every paint).
  void dockedWindowPainted();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Gives the docked window the dock's size, through the module so that it lays itself out.
  void forwardSize();

  std::unique_ptr<ModuleLibrary> module_;
  QWidget* dock_;             // the central widget, owned by this window
  QPointer<QWidget> docked_;  // owned by the module
  bool forwarding_ = false;   // within forwardSize: the docked window's resizes are ours
};
