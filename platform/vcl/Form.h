#pragma once
// TForm: a top-level window built in code. A form's constructor builds its children (its
// form resource) with their Names; Create<T>() then calls AfterConstruction, which binds
// the by-name references (RegisterAsRoot) and runs the creation handler, so that a derived
// form's handler (an override of DoCreate) runs with every part of it constructed.
// A form owned by the Application is a window owned by the window Application->Handle()
// (when that handle is known), so it stays on top of the host's window.
// Width and Height are the client area: the frame belongs to the window manager.
// Enter that no control takes clicks the focused button, else the first Default button;
// Escape clicks the first Cancel button (buttons the user can reach: visible and enabled
// up to the form). A form inside another leaves both keys to the outer one.
// Thread rule: user-interface thread only.

#include <functional>
#include <memory>

#include "platform/vcl/VclExport.h"
#include "platform/vcl/WinControl.h"

class TMainMenu;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter };
// What Close does after the close handlers: nothing, hide, free (later, from the event
// loop, unless freed before) or minimise.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

class YVCL_EXPORT TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // Binds references into this form and runs the creation handler. Called once, by
  // Create<T>(); an exception from it leaves Create to free the form.
  virtual void AfterConstruction();

  int ClientWidth() const noexcept override { return Width(); }
  int ClientHeight() const noexcept override { return Height(); }
  void setClientWidth(int width) { setWidth(width); }
  void setClientHeight(int height) { setHeight(height); }

  TFormBorderStyle BorderStyle() const noexcept { return borderStyle_; }
  void setBorderStyle(TFormBorderStyle style);
  TPosition Position() const noexcept { return position_; }
  void setPosition(TPosition position) noexcept { position_ = position; }

  // The menu bar shown above the client area; borrowed (usually owned by the form), null
  // for none. A menu freed first leaves the form.
  TMainMenu* Menu() const noexcept { return menu_; }
  void setMenu(TMainMenu* menu);
  // Rebuilds the menu bar after a change of the menu's items.
  void menuChanged();

  // Showing creates the window when needed and runs OnShow.
  void setVisible(bool visible) override;

  // Runs CloseQuery; when it allows, OnClose with the action caHide, then carries out the
  // action. Closing a modal form ends ShowModal with mrCancel unless a result is set.
  void Close();
  // Whether the form may close: OnCloseQuery's answer (true without a handler).
  virtual bool CloseQuery();

  // Shows the form modal and runs the event loop until ModalResult becomes non-zero or
  // the form closes; returns the result and hides the form. Raises Exception
  // "No se puede mostrar como modal una ventana visible" when the form is already shown.
  // An error of the show handler (OnShow) ends the run as a close does (the form hidden and
  // no longer modal, the focus given back) before it reaches the caller.
  TModalResult ShowModal();
  TModalResult ModalResult() const noexcept { return modalResult_; }
  // A non-zero result ends a running ShowModal (after the close handlers allow it).
  void setModalResult(TModalResult result);
  bool isModal() const noexcept { return modalLoop_ != nullptr; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  std::function<void(TComponent* Sender, TCloseAction& action)> OnClose;
  std::function<void(TComponent* Sender, bool& canClose)> OnCloseQuery;

  QWidget* childContainer() const noexcept override;

 protected:
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoClose(TCloseAction& action);

  void createHandle() override;
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;

 private:
  friend class FormWidget;
  void closeRequested();  // the user closed the window
  // Enter (cancel false) or Escape reached the form: clicks the button it stands for;
  // false when there is none.
  bool clickDialogButton(bool cancel);
  void boundsFromWindow(int left, int top, int width, int height) noexcept {
    boundsFromWidget(left, top, width, height);
  }
  void shownFromWindow(bool shown) noexcept { visibleFromWidget(shown); }

  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TPosition position_ = TPosition::poDesigned;
  TMainMenu* menu_ = nullptr;
  TModalResult modalResult_ = mrNone;
  class QEventLoop* modalLoop_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
