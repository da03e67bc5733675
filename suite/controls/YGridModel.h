#pragma once
// Private to the controls library: the item model the grid's table view reads. Every cell,
// title and colour comes from the grid (TYanuvaDBgrid), which reads the dataset; the model
// keeps only the number of rows and columns it last announced, so the view never asks for
// a row the grid has not told it of.
// Ownership: a child of the grid's view; the grid outlives it. Thread rule: user-interface
// thread only.

#include <QAbstractTableModel>
#include <QColor>

#include "platform/vcl/Color.h"

class TYanuvaDBgrid;

// The Qt colour of a platform colour (not clDefault).
QColor GridColor(TColor color);

class YGridModel : public QAbstractTableModel {
 public:
  YGridModel(TYanuvaDBgrid& grid, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Rows and columns anew (open, close, other columns, records added or removed).
  void reload();
  // The same shape: every cell and the indicator repaint.
  void refreshAll();
  // One row's cells and indicator repaint.
  void refreshRow(int row);

 private:
  TYanuvaDBgrid& grid_;
  int rows_ = 0;
  int columns_ = 0;
};
