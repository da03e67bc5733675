#pragma once
// Private to the windowing library: the link between a control model and its Qt widget.
// Every widget of a control is a Bound<W>, which tells its model when Qt destroys it, so
// the model never holds a dangling widget. The registry maps widgets back to controls.
// What the user does in a widget reaches the model through RunUserAction.
// Thread rule: user-interface thread only.

#include <QString>
#include <exception>
#include <utility>

#include "platform/rtl/UnicodeString.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Control.h"

template <class W>
class Bound : public W {
 public:
  template <class... Args>
  explicit Bound(TControl* model, Args&&... args) : W(std::forward<Args>(args)...), model_(model) {}
  ~Bound() override { model_->widgetDestroyed(this); }
  TControl* model() const noexcept { return model_; }

 private:
  TControl* model_;  // outlives the widget: a model frees its widget before it goes
};

// Runs what a user's action in a widget does (a handler, a dataset operation). An error
// goes to the application's standard error display here, so that no exception travels
// through Qt's event loop.
template <class F>
void RunUserAction(F&& action) noexcept {
  try {
    action();
  } catch (const std::exception& error) {
    Application->HandleException(error);
  }
}

// The control whose widget `widget` is, or null.
TControl* ControlOfWidget(const QWidget* widget) noexcept;

inline QString toQString(const UnicodeString& text) {
  return QString::fromUtf16(text.c_str(), text.length());
}
inline UnicodeString fromQString(const QString& text) {
  return UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()),
                       static_cast<int>(text.size()));
}
