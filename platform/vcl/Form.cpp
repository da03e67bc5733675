#include "platform/vcl/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/MainMenu.h"
#include "platform/vcl/WidgetBinding.h"

// The window of a form: an optional menu bar above a client area that holds the children.
class FormWidget : public Bound<QWidget> {
 public:
  FormWidget(TForm* form, QWidget* parent, Qt::WindowFlags flags)
      : Bound<QWidget>(form, parent, flags), form_(form), client_(new QWidget(this)) {}

  QWidget* client() const noexcept { return client_; }
  // While set, the window's resizes come from the model and are not written back.
  bool syncing_ = false;

  void rebuildMenu(const TMainMenu* menu) {
    delete bar_;
    bar_ = nullptr;
    if (menu && menu->Items()->Count() > 0) {
      bar_ = new QMenuBar(this);
      const TMenuItem* root = menu->Items();
      for (int i = 0; i < root->Count(); ++i) addItem(bar_, root->Items(i));
      bar_->show();
    }
    placeClient(form_->ClientWidth(), form_->ClientHeight());
  }

  int barHeight() const { return bar_ ? bar_->sizeHint().height() : 0; }

  // Lays out the window for a client area of width × height.
  void placeClient(int width, int height) {
    const int bar = barHeight();
    if (bar_) bar_->setGeometry(0, 0, width, bar);
    client_->setGeometry(0, bar, width, height);
  }

  QSize sizeHint() const override {
    return QSize(form_->ClientWidth(), form_->ClientHeight() + barHeight());
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // A size the model itself is giving the window is no change from outside.
    if (syncing_) return;
    const int height = std::max(event->size().height() - barHeight(), 0);
    placeClient(event->size().width(), height);
    if (event->size().width() != form_->ClientWidth() || height != form_->ClientHeight()) {
      form_->boundsFromWindow(form_->Left(), form_->Top(), event->size().width(), height);
      form_->Realign();
    }
  }
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    form_->boundsFromWindow(pos().x(), pos().y(), form_->ClientWidth(), form_->ClientHeight());
  }
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    form_->shownFromWindow(!isHidden());
  }
  void hideEvent(QHideEvent* event) override {
    QWidget::hideEvent(event);
    form_->shownFromWindow(!isHidden());
  }
  void closeEvent(QCloseEvent* event) override {
    // The form decides: its close handlers run and it hides itself when they allow.
    event->ignore();
    RunUserAction([this] { form_->closeRequested(); });
  }
  // Enter and Escape that no widget took: the form's default and cancel buttons.
  void keyPressEvent(QKeyEvent* event) override {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (plain && (enter || key == Qt::Key_Escape) && form_->clickDialogButton(!enter)) {
      event->accept();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  void addItem(QWidget* menu, const TMenuItem* item) {
    if (!item->Visible()) return;
    if (item->Caption() == u"-") {
      if (auto* m = qobject_cast<QMenu*>(menu)) m->addSeparator();
      return;
    }
    if (item->Count() > 0) {
      QMenu* sub = new QMenu(toQString(item->Caption()), menu);
      sub->setObjectName(toQString(item->Name()));
      sub->setEnabled(item->Enabled());
      for (int i = 0; i < item->Count(); ++i) addItem(sub, item->Items(i));
      if (auto* bar = qobject_cast<QMenuBar*>(menu)) bar->addMenu(sub);
      if (auto* m = qobject_cast<QMenu*>(menu)) m->addMenu(sub);
      return;
    }
    QAction* action = new QAction(toQString(item->Caption()), menu);
    action->setObjectName(toQString(item->Name()));
    action->setEnabled(item->Enabled());
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    auto* target = const_cast<TMenuItem*>(item);
    QObject::connect(action, &QAction::triggered, action,
                     [target] { RunUserAction([target] { target->Click(); }); });
    menu->addAction(action);
  }

  TForm* form_;
  QWidget* client_;          // child of this widget
  QMenuBar* bar_ = nullptr;  // child of this widget
};

namespace {

Qt::WindowFlags flagsOf(TFormBorderStyle style) {
  switch (style) {
    case TFormBorderStyle::bsNone:
      return Qt::Window | Qt::FramelessWindowHint;
    case TFormBorderStyle::bsDialog:
      return Qt::Dialog;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin:
      return Qt::Tool;
    case TFormBorderStyle::bsSingle:
    case TFormBorderStyle::bsSizeable:
      break;
  }
  return Qt::Window;
}

// Whether the user can reach `control`: it and its parents up to the form are visible
// and enabled.
bool reachable(const TControl* control) {
  for (const TControl* c = control; c; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  return true;
}

// The first reachable button below `parent` that is the default (or cancel) button.
TButton* findDialogButton(const TWinControl* parent, bool cancel) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (auto* button = dynamic_cast<TButton*>(c)) {
      if ((cancel ? button->Cancel() : button->Default()) && reachable(button)) return button;
    } else if (auto* inner = dynamic_cast<TWinControl*>(c)) {
      if (TButton* found = findDialogButton(inner, cancel)) return found;
    }
  }
  return nullptr;
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  visibleFromWidget(false);
  setTabStop(false);
}

TForm::~TForm() {
  *alive_ = false;
  if (modalLoop_) modalLoop_->quit();
  if (menu_) menu_->form_ = nullptr;
  destroyWidget();
}

void TForm::AfterConstruction() {
  RegisterAsRoot();
  DoCreate();
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::setBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  if (widget() && !Parent() && widget()->isWindow()) {
    const bool shown = widget()->isVisible();
    widget()->setWindowFlags(flagsOf(style));
    if (shown) widget()->show();
  }
}

void TForm::setMenu(TMainMenu* menu) {
  if (menu == menu_) return;
  if (menu_) menu_->form_ = nullptr;
  menu_ = menu;
  if (menu_) {
    if (menu_->form_) menu_->form_->setMenu(nullptr);
    menu_->form_ = this;
  }
  menuChanged();
}

void TForm::menuChanged() {
  if (auto* w = static_cast<FormWidget*>(widget())) {
    w->rebuildMenu(menu_);
    syncWidget();
  }
}

QWidget* TForm::childContainer() const noexcept {
  auto* w = static_cast<FormWidget*>(widget());
  return w ? w->client() : nullptr;
}

void TForm::createHandle() {
  if (widget()) return;
  if (Parent()) {
    TWinControl::createHandle();
    return;
  }
  QWidget* ownerWindow = nullptr;
  if (Owner() == Application && Application->Handle() != 0)
    ownerWindow = QWidget::find(static_cast<WId>(Application->Handle()));
  createWidgetIn(ownerWindow);
  if (position_ == TPosition::poScreenCenter || position_ == TPosition::poDesktopCenter ||
      position_ == TPosition::poMainFormCenter) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      setBounds(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2,
                Width(), Height());
    }
  }
}

QWidget* TForm::createWidget(QWidget* container) {
  auto* w = new FormWidget(this, container, Parent() ? Qt::Widget : flagsOf(borderStyle_));
  w->rebuildMenu(menu_);
  return w;
}

void TForm::syncWidget() {
  auto* w = static_cast<FormWidget*>(widget());
  w->syncing_ = true;
  TWinControl::syncWidget();
  w->syncing_ = false;
  w->setWindowTitle(toQString(Caption()));
  w->setGeometry(Left(), Top(), ClientWidth(), ClientHeight() + w->barHeight());
  w->placeClient(ClientWidth(), ClientHeight());
  w->updateGeometry();
}

void TForm::setVisible(bool visible) {
  const bool wasVisible = Visible();
  if (visible) createHandle();
  TWinControl::setVisible(visible);
  if (visible && !wasVisible) DoShow();
}

void TForm::Close() {
  if (modalLoop_) {
    setModalResult(modalResult_ != mrNone ? modalResult_ : mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  DoClose(action);
  switch (action) {
    case TCloseAction::caNone:
      return;
    case TCloseAction::caHide:
      Hide();
      return;
    case TCloseAction::caMinimize:
      if (widget()) widget()->showMinimized();
      return;
    case TCloseAction::caFree:
      Hide();
      // Freed from the event loop, after the caller's handler has returned; a form freed
      // before that is left alone.
      if (QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive = alive_] {
              if (*alive) delete this;
            },
            Qt::QueuedConnection);
      }
      return;
  }
}

void TForm::closeRequested() { Close(); }

bool TForm::clickDialogButton(bool cancel) {
  if (Parent()) return false;  // the form it lies in answers
  TButton* button = nullptr;
  // Enter clicks the button that has the focus, if any, before the default one.
  if (!cancel) button = dynamic_cast<TButton*>(ControlOfWidget(QApplication::focusWidget()));
  if (!button || GetParentForm(button) != this) button = findDialogButton(this, cancel);
  if (!button) return false;
  RunUserAction([button] { button->Click(); });
  return true;
}

TModalResult TForm::ShowModal() {
  if (Visible())
    throw Exception(UnicodeString::fromUtf8("No se puede mostrar como modal una ventana visible"));
  modalResult_ = mrNone;
  // The window and the control the user worked in get the focus back when the dialog closes.
  const QPointer<QWidget> returnTo = QApplication::focusWidget();
  const QPointer<QWidget> returnWindow = QApplication::activeWindow();
  // Leaves the modal state: the window hidden and no longer modal, the focus given back.
  const auto leave = [&] {
    modalLoop_ = nullptr;
    // Qt takes a modality change only while the window is hidden.
    setVisible(false);
    if (widget()) widget()->setWindowModality(Qt::NonModal);
    if (returnWindow && returnWindow->isVisible()) returnWindow->activateWindow();
    if (returnTo && returnTo->isVisible()) returnTo->setFocus(Qt::ActiveWindowFocusReason);
    // The activation is taken before the caller goes on, which may free this dialog: freed
    // while the window system still counted it active, it would leave no window active.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  createHandle();
  widget()->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  modalLoop_ = &loop;
  const auto alive = alive_;
  try {
    setVisible(true);
  } catch (...) {
    // A show handler that fails ends the modal run before its error goes on: no modal
    // window without a loop is left on screen to block every other window.
    if (*alive) leave();
    throw;
  }
  if (modalResult_ == mrNone) loop.exec();
  if (!*alive) return mrCancel;
  leave();
  return modalResult_;
}

void TForm::setModalResult(TModalResult result) {
  modalResult_ = result;
  if (result == mrNone || !modalLoop_) return;
  TCloseAction action = TCloseAction::caHide;
  if (CloseQuery())
    DoClose(action);
  else
    action = TCloseAction::caNone;
  if (action == TCloseAction::caNone) {
    modalResult_ = mrNone;
    return;
  }
  modalLoop_->quit();
}
