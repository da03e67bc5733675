#pragma once
// TYGridColumns: the ordered columns of a data grid. Adding, removing or changing a column
// makes the grid lay its columns out again.
// Ownership: owns its columns; a column pointer stays valid until the column is deleted or
// the collection cleared. The grid owns the collection. Thread rule: user-interface thread
// only.

#include <memory>
#include <vector>

#include "suite/controls/ControlsExport.h"
#include "suite/controls/YGridColumn.h"

class TYanuvaDBgrid;

class YCONTROLS_EXPORT TYGridColumns {
 public:
  explicit TYGridColumns(TYanuvaDBgrid& grid);
  ~TYGridColumns();
  TYGridColumns(const TYGridColumns&) = delete;
  TYGridColumns& operator=(const TYGridColumns&) = delete;

  TYanuvaDBgrid& Grid() const noexcept { return grid_; }
  int Count() const noexcept { return static_cast<int>(items_.size()); }
  // Raises EListError "Índice de lista fuera de límites (<index>)".
  TYGridColumn* Items(int index) const;
  TYGridColumn* operator[](int index) const { return Items(index); }
  // -1 when the column is not one of these.
  int IndexOf(const TYGridColumn* column) const noexcept;

  // A new column at the end, showing `fieldName`.
  TYGridColumn* Add(const UnicodeString& fieldName = UnicodeString());
  // Raises EListError out of range.
  void Delete(int index);
  void Clear();

 private:
  friend class TYGridColumn;
  void changed();

  TYanuvaDBgrid& grid_;
  std::vector<std::unique_ptr<TYGridColumn>> items_;
};
