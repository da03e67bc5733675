#pragma once
// TYGridColumn: one column of a data grid: the field it shows (by name), its title, width
// and whether it is shown, read-only or expanded. A change tells the grid, which lays its
// columns out again.
//
// Title: the title given, or else the display label of the field as it stands when read
// (so labels set when the dataset opens show), or else the field name.
// Width: the width given (setWidth, or the user's drag of the column's edge), or else the
// grid's default, measured when it lays the column out: the larger of the field's
// DisplayWidth in average characters of the grid's font (of the digits for a number or a
// date) and the title (64 before then).
// Expanded is kept for the forms that set it; a column of a plain field has nothing to
// expand.
// Ownership: owned by its TYGridColumns; Field() is the dataset's and stays valid while the
// dataset is open. Thread rule: user-interface thread only.

#include "platform/db/TField.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UnicodeString.h"
#include "suite/controls/ControlsExport.h"

class TYGridColumns;
class TYanuvaDBgrid;

class YCONTROLS_EXPORT TYGridColumn {
 public:
  explicit TYGridColumn(TYGridColumns& collection);
  TYGridColumn(const TYGridColumn&) = delete;
  TYGridColumn& operator=(const TYGridColumn&) = delete;

  TYGridColumns& Collection() const noexcept { return collection_; }
  int Index() const noexcept;  // position in the collection

  const UnicodeString& FieldName() const noexcept { return fieldName_; }
  void setFieldName(const UnicodeString& name);
  // The open dataset's field of that name; null when closed, unbound or absent.
  TField* Field() const noexcept;

  UnicodeString Title() const;
  void setTitle(const UnicodeString& title);
  // Whether a title was given (Title does not follow the field's label then).
  bool TitleAssigned() const noexcept { return !title_.isEmpty(); }

  // Pixels; negative values become 0.
  int Width() const noexcept { return width_; }
  void setWidth(int width);
  // Whether a width was given (the grid does not measure the column then).
  bool WidthAssigned() const noexcept { return widthAssigned_; }
  bool ReadOnly() const noexcept { return readOnly_; }
  void setReadOnly(bool readOnly);
  bool Visible() const noexcept { return visible_; }
  void setVisible(bool visible);
  bool Expanded() const noexcept { return expanded_; }
  void setExpanded(bool expanded) noexcept { expanded_ = expanded; }

 private:
  friend class TYGridColumns;
  friend class TYanuvaDBgrid;
  friend class YGridView;
  // The user dragged the column's edge: the width is given, without a new layout.
  void widthFromWidget(int width) noexcept {
    width_ = width < 0 ? 0 : width;
    widthAssigned_ = true;
  }
  // The grid laid the column out at its default width.
  void widthFromLayout(int width) noexcept { width_ = width; }
  void changed();

  TYGridColumns& collection_;
  UnicodeString fieldName_;
  UnicodeString title_;
  int width_ = 64;
  bool widthAssigned_ = false;
  bool readOnly_ = false;
  bool visible_ = true;
  bool expanded_ = false;
};
