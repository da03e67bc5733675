#pragma once
// PickerDialog: the plan window's third-party picker (YPField2, Tag 0: it lists every row
// at once) and the value-list dialog Captura it opens, with the module's data module and
// its real main window signed on as DEMO to the company of a database, on the embedded
// server ("local"). open() clicks the button as a clerk does, waits inside the modal
// dialog until its grid has painted, lets the caller work in the open dialog and closes it
// as Cancel. One opening at construction makes the dialog's widgets, so that the grid's
// paints can be watched from the first timed opening on.
// Thread rule: user-interface thread only; requires a QApplication; one PickerDialog in a
// process.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "bench/window/PaintWait.h"
#include "module/data/DtmNmPledu.h"
#include "module/valuelist/Captura.h"
#include "module/window/FrmNmPledu.h"

class QWidget;

class PickerDialog {
 public:
  // Raises when the sign-on fails or the dialog's grid has no view to watch.
  PickerDialog(const std::string& databasePath, int company);
  PickerDialog(const PickerDialog&) = delete;
  PickerDialog& operator=(const PickerDialog&) = delete;

  // Clicks the picker; once the dialog's grid has painted, runs `whileOpen` in the open
  // dialog, then closes it as Cancel. Returns the time from the click to the painted grid.
  // Raises std::runtime_error when the grid did not paint within a few seconds.
  std::chrono::steady_clock::duration open(const std::function<void()>& whileOpen);

  TCaptura& dialog() const { return *dialog_; }
  // Reports the paints of the dialog's grid rows.
  PaintWait& gridPaints() { return paints_; }

 private:
  // Clicks the picker and runs `whileOpen` once the dialog is shown, then closes it.
  void showAndClose(const std::function<void()>& whileOpen);

  std::unique_ptr<TDtmNmPledu> dm_;
  std::unique_ptr<TFrmNmPledu> window_;
  std::unique_ptr<TCaptura> dialog_;
  PaintWait paints_;
};
