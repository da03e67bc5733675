#pragma once
// TApplication: the process's application object. Its Handle is the window that owns the
// module's top-level windows (the host's task window), its Tag the current company code,
// and it owns the module's main objects. It also holds the standard error display.
//
// `Application` exists from the moment the library is loaded until it is unloaded; the
// components it owns are freed then, before any QApplication that this library created.
// Thread rule: user-interface thread only.

#include <exception>
#include <functional>

#include "platform/rtl/Component.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/VclExport.h"

class YVCL_EXPORT TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // The owner window of the module's top-level windows; 0 for none.
  HWND Handle() const noexcept { return handle_; }
  void setHandle(HWND handle) noexcept { handle_ = handle; }

  // Title of the error display's message box.
  const UnicodeString& Title() const noexcept { return title_; }
  void setTitle(const UnicodeString& title) { title_ = title; }

  // The standard error display: shows the error's Message (an Exception's Message, or the
  // what() text of any other exception) in a message box, or on stderr when there is no
  // display (no QApplication, or the offscreen platform).
  void HandleException(const std::exception& error);
  // Replaces the display (tests capture the messages); an empty function restores it.
  using ExceptionDisplay = std::function<void(const UnicodeString& message)>;
  void setExceptionDisplay(ExceptionDisplay display) { display_ = std::move(display); }

  // Makes sure the process has a QApplication for widgets (the library makes one when
  // the process has none). Widgets are made on first need anyway; hosts and tests that
  // make widgets of their own call this first.
  void Initialize();
  // Undoes what Initialize made: when the library made the QApplication, frees every
  // component the Application owns, then deletes the QApplication (and with it Qt's
  // threads). A QApplication of the host's own, and its components, stay. For a module's
  // unload in a host that has no Qt of its own; a later Initialize makes a new one.
  void Shutdown() noexcept;

  // Runs the pending window-system events once; does nothing without a QApplication.
  void ProcessMessages();

 private:
  HWND handle_ = 0;
  UnicodeString title_;
  ExceptionDisplay display_;
};

// The application object; never null while the library is loaded.
extern YVCL_EXPORT TApplication* Application;
YVCL_EXPORT TApplication& App();
