/*
 * Answers Qt's item-model questions by passing the row and column on to the grid and converting
 * what comes back. The row and column counts are a snapshot taken in reload(), and the index
 * checks compare with that snapshot, so a new shape in the grid stays unseen until reload() runs.
 * refreshAll() and refreshRow() emit change signals over the announced shape. An edit travels
 * through setData() to the grid's writeCell().
 */
#include "suite/controls/YGridModel.h"

#include <QBrush>

#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/YanuvaDBgrid.h"

// Red sits in the lowest byte, then green, then blue: 0x0000FF gives QColor(255, 0, 0) and
// 0xFF0000 gives QColor(0, 0, 255).
QColor GridColor(TColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

YGridModel::YGridModel(TYanuvaDBgrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

// A valid parent is a cell, and the cells of a table have no children, so the count below one is
// zero.
int YGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int YGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant YGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return toQString(grid_.cellText(index.row(), index.column(), role == Qt::EditRole));
    case Qt::BackgroundRole: {
      const TColor color = grid_.cellColor(index.row(), index.column());
      // An empty variant leaves the background to the view, and GridColor() has no answer for
      // clDefault.
      if (color == clDefault) return {};
      return QBrush(GridColor(color));
    }
    case Qt::TextAlignmentRole:
      return static_cast<int>(Qt::AlignVCenter |
                              (grid_.isNumeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default:
      return {};
  }
}

QVariant YGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columns_) return {};
    return toQString(grid_.shownColumns()[static_cast<size_t>(section)]->Title());
  }
  if (section < 0 || section >= rows_) return {};
  return toQString(grid_.indicator(section));
}

Qt::ItemFlags YGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (grid_.canEdit(index.column())) flags |= Qt::ItemIsEditable;
  return flags;
}

bool YGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() >= columns_) return false;
  const bool written = grid_.writeCell(index.row(), index.column(), fromQString(value.toString()));
  // A refused entry shows the field's value again.
  emit dataChanged(index, index);
  return written;
}

void YGridModel::reload() {
  // The counts may change only between the begin and end calls, because attached views drop their
  // indexes and read the shape again at the reset.
  beginResetModel();
  rows_ = grid_.displayRowCount();
  columns_ = static_cast<int>(grid_.shownColumns().size());
  endResetModel();
}

void YGridModel::refreshAll() {
  // Without cells there is no corner index to name: rows_ - 1 would be -1.
  if (rows_ == 0 || columns_ == 0) return;
  emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
  emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

void YGridModel::refreshRow(int row) {
  if (row < 0 || row >= rows_ || columns_ == 0) return;
  emit dataChanged(index(row, 0), index(row, columns_ - 1));
  emit headerDataChanged(Qt::Vertical, row, row);
}
