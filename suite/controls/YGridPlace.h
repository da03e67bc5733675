#pragma once
// TYGridPlace: the clerk's place in a grid, kept while a command that walks or reopens the
// grid's dataset runs (a report, an export, a new range): the current record
// (TDataSetPlace, by the key fields) and the line of the screen its row stands on. When
// the place goes, also when the command raised, the record is current again and its row
// back on the same line, as far as the rows allow; a record that is gone leaves the
// cursor where the command left it. An error of that move back (a scroll handler's) goes
// to Application->HandleException: it never replaces the command's own error.
// Ownership: borrows the grid, which must outlive the place.
// Thread rule: user-interface thread only.

#include <optional>

#include "platform/db/TDataSetPlace.h"
#include "platform/rtl/UnicodeString.h"
#include "suite/controls/ControlsExport.h"
#include "suite/controls/YanuvaDBgrid.h"

class YCONTROLS_EXPORT TYGridPlace {
 public:
  // `keyFields`: the key's field names separated by ";" ("COD_EMPR;RMT_PLED"); empty: the
  // record goes by its record number. Raises "Campo '<name>' no encontrado" for a key
  // field the dataset lacks.
  TYGridPlace(TYanuvaDBgrid& grid, const UnicodeString& keyFields);
  ~TYGridPlace();
  TYGridPlace(const TYGridPlace&) = delete;
  TYGridPlace& operator=(const TYGridPlace&) = delete;

 private:
  void restore();

  TYanuvaDBgrid& grid_;
  std::optional<TDataSetPlace> record_;  // none without a dataset
  int line_ = -1;                        // the record's row less the first row on screen
};
