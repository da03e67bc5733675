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
#include <vector>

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
  // Each column at its width (TYGridColumn::Width, measured when not given), the text
  // columns filling the width under TextColumnsFill.
  void layoutColumns();
  // Options and colours of the grid.
  void applyOptions();
  // The dataset's current record becomes the current row, scrolled into view.
  void followCurrent();
  // Shows `error` through the application's error display after the current event; while
  // one is waiting, later ones are dropped.
  void reportLater(std::exception_ptr error);

  // The columns' logical indices from left to right, as the user arranged them.
  std::vector<int> visualOrder() const;

  int firstVisibleRow() const;
  int visibleRowCount() const;
  void setFirstVisibleRow(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Runs a grid action that may raise; an error is reported after the event.
  template <typename Action>
  bool guarded(Action action);
  void focusMoved(QWidget* from, QWidget* to);
  // The default width of shown column `column`: its field's display width in average
  // characters of the cells' font, or its title when wider (with titles shown).
  int defaultWidth(int column) const;
  // The width the title of shown column `column` needs (0 without titles).
  int titleWidth(int column) const;

  TYanuvaDBgrid* grid_;
  YGridModel* model_;  // child of this view
  bool following_ = false;
  bool applyingWidths_ = false;
  bool reportPending_ = false;
  int filledFor_ = -1;  // the viewport width the text columns last filled
};
