#pragma once
// Private to the controls library: the grid's Qt widget, a table view over YGridModel. It
// asks the grid to calculate the visible rows before it paints, turns the user's moves
// into record moves, and shows the options and colours. Errors the dataset raises during
// an event are caught here and shown through Application->HandleException once the event
// is over (never inside a paint, never through Qt's event loop).
// Ownership: owned by the grid (TControl); owns its model. Thread rule: user-interface
// thread only.

#include <QTableView>
#include <exception>

#include "platform/vcl/WidgetBinding.h"

class TYanuvaDBgrid;
class YGridModel;

class YGridView : public Bound<QTableView> {
 public:
  YGridView(TYanuvaDBgrid* grid, QWidget* parent);
  // Leaves the application's focus signal first: the base classes' destruction moves the
  // focus, and the signal must not reach a view half gone.
  ~YGridView() override;

  YGridModel& gridModel() const noexcept { return *model_; }

  // Rows and columns anew, with the columns' widths and the current record.
  void reload();
  // Options and colours of the grid.
  void applyOptions();
  // The dataset's current record becomes the current row, scrolled into view.
  void followCurrent();
  // Shows `error` through the application's error display after the current event; while
  // one is waiting, later ones are dropped.
  void reportLater(std::exception_ptr error);

  int firstVisibleRow() const;
  int visibleRowCount() const;
  void setFirstVisibleRow(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Runs a grid action that may raise; an error is reported after the event.
  template <typename Action>
  bool guarded(Action action);
  void focusMoved(QWidget* from, QWidget* to);

  TYanuvaDBgrid* grid_;
  YGridModel* model_;  // child of this view
  bool following_ = false;
  bool applyingWidths_ = false;
  bool reportPending_ = false;
};
