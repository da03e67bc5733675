#include "host/TaskWindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLayout>
#include <QScopedValueRollback>
#include <cstdio>

#include "host/HostTexts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/UserSettings.h"

namespace {

void report(const std::exception& error) { std::fprintf(stderr, "%s\n", error.what()); }

// Qt's offscreen platform cannot give a native window a parent and says so once per
// native window, although the widgets dock all the same. While the module's window docks,
// that one message is dropped; every other goes on to the handler before.
QtMessageHandler previousHandler = nullptr;

void dropDockingWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text == u"This plugin does not support setParent!") return;
  previousHandler(type, context, text);
}

struct QuietDocking {
  QuietDocking() { previousHandler = qInstallMessageHandler(&dropDockingWarning); }
  ~QuietDocking() { qInstallMessageHandler(previousHandler); }
  QuietDocking(const QuietDocking&) = delete;
  QuietDocking& operator=(const QuietDocking&) = delete;
};

// Where the window was and how big, as the clerk last left it.
const QString kGeometryKey = QStringLiteral("host/geometry");

}  // namespace

TaskWindow::TaskWindow(QWidget* parent) : QMainWindow(parent), dock_(new QWidget(this)) {
  setWindowTitle(QString::fromUtf8(host_text::kApplicationName));
  setWindowIcon(QIcon(QStringLiteral(":/yanuva-host/yanuva-host-48.png")));
  dock_->setObjectName(QStringLiteral("dockArea"));
  setCentralWidget(dock_);
  dock_->installEventFilter(this);
}

TaskWindow::~TaskWindow() {
  try {
    unloadModule();
  } catch (const std::exception& error) {
    report(error);
  }
}

uint32_t TaskWindow::taskHandle() { return static_cast<uint32_t>(winId()); }

void TaskWindow::loadModule(const std::string& path, const HostSignOn& signOn, Docking docking) {
  auto module = std::make_unique<ModuleLibrary>(path);
  uint32_t handle = 0;
  try {
    handle = module->loadWide(taskHandle(), signOn.protocol.c_str(), signOn.alias.c_str(),
                              signOn.server.c_str(), signOn.user.c_str(), signOn.password.c_str(),
                              signOn.company.c_str(), signOn.params.c_str(), signOn.client.c_str());
  } catch (...) {
    // What the load created before failing goes with an unload, before the code goes away.
    module->unload();
    throw;
  }
  QWidget* window = QWidget::find(handle);
  if (!window) {
    module->unload();
    throw Exception(UnicodeString::fromUtf8("El módulo no devolvió una ventana válida"));
  }
  module_ = std::move(module);
  docked_ = window;
  window->installEventFilter(this);
  if (docking == Docking::Apart) return;
  const QSize size = window->size();
  {
    const QuietDocking quiet;
    window->setParent(dock_);  // now a child: it loses its frame and is hidden
  }
  window->move(0, 0);
  window->show();
  const QByteArray geometry = UserSetting(kGeometryKey).toByteArray();
  if (geometry.isEmpty() || !restoreGeometry(geometry)) resize(size);
  // The dock takes its place in the window now, not at the first show, so that the module
  // is given the dock's real size.
  if (layout()) layout()->activate();
  forwardSize();
}

void TaskWindow::unloadModule() {
  if (!module_) return;
  if (docked_) docked_->removeEventFilter(this);
  // module_ is emptied before the call, so a nested unload returns at once; the local pointer
  // closes the library on leaving, even when unload throws.
  const std::unique_ptr<ModuleLibrary> module = std::move(module_);
  module->unload();
  docked_ = nullptr;
}

void TaskWindow::forwardSize() {
  if (!module_ || !docked_ || docked_->parentWidget() != dock_) return;
  {
    const QScopedValueRollback<bool> forwarding(forwarding_, true);
    module_->cambiarTamano(dock_->width(), dock_->height());
  }
  // A form that already had this size lays nothing out again, although its window may not
  // have it (one docked before the host's first layout keeps a child's default 100×30 on a
  // loaded X server): the window takes the dock's size, and the form learns it from there.
  if (docked_ && docked_->size() != dock_->size()) docked_->setGeometry(dock_->rect());
}

// The window's own size is laid out at once: on a loaded X server the layout of a window
// whose size came from the window manager before its first show was seen to keep the dock
// at a child's default 100×30 for good.
void TaskWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (layout()) layout()->setGeometry(rect());
}

void TaskWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (layout()) layout()->setGeometry(rect());
}

void TaskWindow::closeEvent(QCloseEvent* event) {
  if (docked_ && docked_->isVisible()) {
    // The module's window decides first, through its close handlers: a clerk may keep a
    // record he is typing. When they allow, it hides itself.
    docked_->close();
    if (docked_ && docked_->isVisible()) {
      event->ignore();
      return;
    }
  }
  try {
    if (isVisible() && module_) SetUserSetting(kGeometryKey, saveGeometry());
    unloadModule();
  } catch (const std::exception& error) {
    report(error);
  }
  event->accept();
}

bool TaskWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dock_ && event->type() == QEvent::Resize) {
    try {
      forwardSize();
    } catch (const std::exception& error) {
      report(error);
    }
  } else if (watched == docked_ && event->type() == QEvent::Resize && !forwarding_ &&
             docked_->parentWidget() == dock_ && docked_->size() != dock_->size()) {
    // Resized from outside the module's own layout: once this resize is done the window
    // takes the dock's size again.
    QMetaObject::invokeMethod(
        this,
        [this] {
          try {
            forwardSize();
          } catch (const std::exception& error) {
            report(error);
          }
        },
        Qt::QueuedConnection);
  } else if (watched == docked_ && event->type() == QEvent::Paint) {
    emit dockedWindowPainted();
  } else if (watched == docked_ && event->type() == QEvent::Hide && docked_->isHidden()) {
    // Hidden by itself, not with this window (minimised or closing). The module's code is
    // still running its close: the unload waits for the event loop.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  }
  return QMainWindow::eventFilter(watched, event);
}
