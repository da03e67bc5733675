/*
 * Drives a modal dialog from outside its blocking click and times its first grid paint. Each
 * opening posts a callback, clicks the button, and lets the callback work inside the dialog's own
 * event loop before it sets the result that ends the loop. The constructor needs one such opening
 * before it can find the grid's viewport.
 */
#include "bench/valuelist/PickerDialog.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <stdexcept>

#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "tests/support/SessionSignOn.h"

namespace {

constexpr std::chrono::seconds kPaintLimit{10};

// Runs `action` from the event loop as soon as `dialog` is shown: the click blocks in the
// dialog's own loop, which runs the posted call first. Nothing runs once `scope` is gone.
void WhenShown(const QObject& scope, TCaptura& dialog, const std::function<void()>& action) {
  // A miss posts a new timer instead of looping here, so the events that bring the dialog up are
  // handled between tries.
  QTimer::singleShot(0, &scope, [&scope, &dialog, action] {
    if (dialog.Visible())
      action();
    else
      WhenShown(scope, dialog, action);
  });
}

}  // namespace

PickerDialog::PickerDialog(const std::string& databasePath, int company) {
  SetSessionSignOn(u"local", UnicodeString::fromUtf8(databasePath), u"DEMO", u"demo", company);
  dm_.reset(Create<TDtmNmPledu>(nullptr));
  window_.reset(Create<TFrmNmPledu>(nullptr));
  dialog_.reset(Create<TCaptura>(&App()));
  showAndClose([] {});
  auto* grid = qobject_cast<QAbstractScrollArea*>(dialog_->DBGrid1->widget());
  if (!grid) throw std::runtime_error("the value-list dialog's grid has no scrolling view");
  paints_.watch(*grid->viewport());
}

std::chrono::steady_clock::duration PickerDialog::open(const std::function<void()>& whileOpen) {
  paints_.reset();
  bool painted = false;
  std::chrono::steady_clock::time_point end;
  const auto start = std::chrono::steady_clock::now();
  showAndClose([&] {
    painted = paints_.wait(kPaintLimit);
    // Taken before whileOpen, so the caller's work is not timed.
    end = std::chrono::steady_clock::now();
    if (painted) whileOpen();
  });
  // Raised only after the click has returned, so the exception does not pass through the dialog's
  // event loop.
  if (!painted)
    throw std::runtime_error("the value-list dialog's grid did not paint within " +
                             std::to_string(kPaintLimit.count()) + " s");
  return end - start;
}

void PickerDialog::showAndClose(const std::function<void()>& whileOpen) {
  TCaptura& dialog = *dialog_;
  // Should the click return without showing the dialog, destroying this cancels the pending timer,
  // whose references to whileOpen would otherwise dangle.
  const QObject scope;
  WhenShown(scope, dialog, [&dialog, &whileOpen] {
    whileOpen();
    dialog.setModalResult(mrCancel);
  });
  window_->YPField2->Click();
}
