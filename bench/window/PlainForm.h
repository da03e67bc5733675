#pragma once
// PlainForm: the plain program's window, for reference: a plain QWidget of a given size
// holding a QTableWidget above a form of a given number of widgets (labels and line edits
// by turns, in rows of eight), built, shown and painted once.
// Thread rule: user-interface thread only; requires a QApplication.

#include <QSize>
#include <QTableWidget>
#include <QWidget>
#include <memory>

#include "bench/window/PaintWait.h"

class PlainForm {
 public:
  PlainForm(QSize size, int widgets);
  ~PlainForm();
  PlainForm(const PlainForm&) = delete;
  PlainForm& operator=(const PlainForm&) = delete;

  // Owned by the window; valid for the form's life.
  QTableWidget& table() const noexcept { return *table_; }
  // Shows the window and runs the event loop until it has painted. Raises
  // std::runtime_error when no paint came within a few seconds.
  void showPainted();

 private:
  PaintWait paint_;  // declared first: the window goes before its watcher
  std::unique_ptr<QWidget> window_;
  QTableWidget* table_;
};
