#pragma once
// TDataSetPlace: the record a dataset stood on, to come back to after a command that moves
// the cursor away (a report walking every record) or opens the dataset anew (another
// statement, another range). The record is known by its key, the values of the key fields
// named when the place is taken; without key fields, by its record number.
// Ownership: borrows the dataset, which must outlive the place.
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/db/DbExport.h"
#include "platform/db/TDataSet.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/Variant.h"

class YDB_EXPORT TDataSetPlace {
 public:
  // The current record of `dataSet`. There is none to come back to while the dataset is
  // closed or empty, or while a record is being inserted (it has no key yet); that is no
  // error. Raises "Campo '<name>' no encontrado" for an unknown key field.
  TDataSetPlace(TDataSet& dataSet, std::vector<UnicodeString> keyFields);

  // Whether a record was taken.
  bool holds() const noexcept { return recNo_ > 0; }
  // The record number it had; 0 when none was taken.
  int recNo() const noexcept { return recNo_; }

  // Makes that record current again; true when it is current on return. A record that is
  // current already is not moved to. False, the cursor left where it is, when none was
  // taken, the dataset is closed, or no record has the key (or the record number) any
  // more. The move is a scroll like any other: a record being edited is posted first, and
  // errors of the post or of the scroll handlers reach the caller.
  bool restore() const;

 private:
  bool isCurrent() const;

  TDataSet& dataSet_;
  std::vector<UnicodeString> keyFields_;
  std::vector<Variant> keyValues_;
  int recNo_ = 0;
};
