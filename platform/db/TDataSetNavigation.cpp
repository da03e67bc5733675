/*
 * Moves the current row of an open dataset and finds rows by key. Each move checks that the
 * dataset is open, calls CheckBrowseMode, fires BeforeScroll, works out a target row and hands it
 * to scrollTo, which stores cur_, bof_ and eof_ together and tells listeners. cur_ counts from 0,
 * with -1 for no row; RecNo counts from 1.
 */
#include "platform/db/TDataSet.h"

#include <algorithm>

#include "platform/db/TDataSetHelpers.h"

using dataset_helpers::fire;

bool TDataSet::IsEmpty() const {
  checkActive();
  return InternalRecordCount() == 0 && state_ != TDataSetState::dsInsert;
}

int TDataSet::RecordCount() const {
  checkActive();
  return InternalRecordCount();
}

// An empty dataset also gives 0, since cur_ is then -1.
int TDataSet::RecNo() const {
  checkActive();
  if (state_ == TDataSetState::dsInsert) return 0;
  return cur_ + 1;
}

// The event and AfterScroll go out even when the row stays the same, because bof_ or eof_ may have
// changed. calculateCurrent comes first, so listeners read the row after it has run.
void TDataSet::scrollTo(int row, bool bof, bool eof) {
  bool moved = row != cur_;
  cur_ = row;
  bof_ = bof;
  eof_ = eof;
  if (moved) calculateCurrent();
  DataEvent(TDataEvent::deDataSetScroll);
  fire(AfterScroll, *this);
}

void TDataSet::First() {
  checkActive();
  CheckBrowseMode();
  fire(BeforeScroll, *this);
  int rows = InternalRecordCount();
  scrollTo(rows > 0 ? 0 : -1, true, rows == 0);
}

void TDataSet::Last() {
  checkActive();
  CheckBrowseMode();
  fire(BeforeScroll, *this);
  int rows = InternalRecordCount();
  scrollTo(rows - 1, rows == 0, true);
}

int TDataSet::MoveBy(int distance) {
  checkActive();
  CheckBrowseMode();
  fire(BeforeScroll, *this);
  int rows = InternalRecordCount();
  int target = cur_;
  bool bof = bof_, eof = eof_;
  if (rows == 0) {
    bof = eof = true;
  } else if (distance > 0) {
    target = std::min(rows - 1, cur_ + distance);
    // Landing exactly on the last row does not set eof; only overshooting does. With 10 rows and
    // cur_ 7, MoveBy(2) stops at 9 with eof false, while MoveBy(5) also stops at 9, sets eof and
    // returns 2.
    eof = cur_ + distance > rows - 1;
    bof = false;
  } else if (distance < 0) {
    target = std::max(0, cur_ + distance);
    bof = cur_ + distance < 0;
    eof = false;
  }
  int moved = target - cur_;
  scrollTo(target, bof, eof);
  return moved;
}

void TDataSet::setRecNo(int recNo) {
  checkActive();
  CheckBrowseMode();
  // cur_ is read after CheckBrowseMode, so the distance starts from the row that call leaves
  // current. Out-of-range numbers are clamped by MoveBy.
  MoveBy(recNo - 1 - cur_);
}

bool TDataSet::Locate(std::string_view keyField, const Variant& keyValue, TLocateOptions options) {
  return Locate(UnicodeString::fromUtf8(keyField), keyValue, options);
}

bool TDataSet::Locate(const UnicodeString& keyField, const Variant& keyValue,
                      TLocateOptions options) {
  checkActive();
  CheckBrowseMode();
  TField* field = FieldByName(keyField);
  fire(BeforeScroll, *this);
  int row = findRow(*field, keyValue, options);
  // Without a match the position, bof_ and eof_ stay as they were.
  if (row < 0) return false;
  scrollTo(row, false, false);
  return true;
}

int TDataSet::findRow(const TField& field, const Variant& key, TLocateOptions options) const {
  if (field.kind_ != TFieldKind::fkData) return -1;
  int rows = InternalRecordCount();
  int column = field.column_;
  TFieldType t = field.DataType();
  // Text keys are turned into code page 1252 bytes once and compared with the stored bytes, which
  // avoids building a Variant per row. A null key skips this branch and finds the first null row
  // below.
  if (!key.isEmptyOrNull() && (t == TFieldType::ftString || t == TFieldType::ftFixedChar)) {
    std::string bytes = key.type() == VarType::AnsiText
                            ? key.toAnsi().bytes()
                            : AnsiString::fromUnicode(key.toString()).bytes();
    bool ci = options & loCaseInsensitive;
    bool partial = options & loPartialKey;
    std::string_view text;
    for (int r = 0; r < rows; ++r)
      if (storedText(r, column, text) && dbtext::matches1252(text, bytes, ci, partial)) return r;
    return -1;
  }
  Variant wanted = field.convert(key);
  for (int r = 0; r < rows; ++r) {
    Variant v = InternalGetValue(r, column);
    if (wanted.isNull() ? v.isEmptyOrNull() : (!v.isEmptyOrNull() && v == wanted)) return r;
  }
  return -1;
}
