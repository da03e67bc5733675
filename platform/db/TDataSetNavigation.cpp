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
  return Locate(std::vector<UnicodeString>{keyField}, std::vector<Variant>{keyValue}, options);
}

bool TDataSet::Locate(const std::vector<UnicodeString>& keyFields,
                      const std::vector<Variant>& keyValues, TLocateOptions options) {
  checkActive();
  CheckBrowseMode();
  std::vector<KeyTest> tests;
  tests.reserve(keyFields.size());
  for (size_t i = 0; i < keyFields.size() && i < keyValues.size(); ++i)
    tests.push_back(keyTest(*FieldByName(keyFields[i]), keyValues[i]));
  fire(BeforeScroll, *this);
  int row = findRow(tests, options);
  if (row < 0) return false;
  scrollTo(row, false, false);
  return true;
}

TDataSet::KeyTest TDataSet::keyTest(const TField& field, const Variant& key) const {
  if (field.kind_ != TFieldKind::fkData) return {-1, false, {}, {}};
  TFieldType t = field.DataType();
  if (!key.isEmptyOrNull() && (t == TFieldType::ftString || t == TFieldType::ftFixedChar)) {
    std::string bytes = key.type() == VarType::AnsiText
                            ? key.toAnsi().bytes()
                            : AnsiString::fromUnicode(key.toString()).bytes();
    return {field.column_, true, std::move(bytes), {}};
  }
  return {field.column_, false, {}, field.convert(key)};
}

bool TDataSet::rowMatches(int row, const KeyTest& test, TLocateOptions options) const {
  if (test.column < 0) return false;
  if (test.asText) {
    std::string_view text;
    return storedText(row, test.column, text) &&
           dbtext::matches1252(text, test.bytes, options & loCaseInsensitive,
                               options & loPartialKey);
  }
  Variant v = InternalGetValue(row, test.column);
  return test.wanted.isNull() ? v.isEmptyOrNull() : (!v.isEmptyOrNull() && v == test.wanted);
}

int TDataSet::findRow(const std::vector<KeyTest>& tests, TLocateOptions options) const {
  if (tests.empty() || tests.front().column < 0) return -1;
  const auto others = [&](int row) {
    return std::all_of(tests.begin() + 1, tests.end(),
                       [&](const KeyTest& test) { return rowMatches(row, test, options); });
  };
  const KeyTest& first = tests.front();
  const int rows = InternalRecordCount();
  if (first.asText) {
    // The usual look-up, one text: the loop reads the stored texts and nothing else.
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    std::string_view text;
    for (int r = 0; r < rows; ++r)
      if (storedText(r, first.column, text) &&
          dbtext::matches1252(text, first.bytes, ci, partial) && others(r))
        return r;
    return -1;
  }
  for (int r = 0; r < rows; ++r)
    if (rowMatches(r, first, options) && others(r)) return r;
  return -1;
}
