#include "platform/db/TDataSet.h"

#include <algorithm>

#include "platform/db/DbErrors.h"
#include "platform/db/TDataSource.h"
#include "platform/rtl/StringUtils.h"

namespace {

bool editing(TDataSetState s) { return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert; }

void fire(const TDataSet::DataSetEvent& event, TDataSet& dataSet) {
  if (event) event(dataSet);
}

std::vector<std::u16string_view> splitNames(const UnicodeString& list) {
  std::vector<std::u16string_view> names;
  std::u16string_view rest = list.view();
  while (!rest.empty()) {
    size_t end = rest.find(u';');
    std::u16string_view name = rest.substr(0, end);
    while (!name.empty() && name.front() == u' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
    if (!name.empty()) names.push_back(name);
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return names;
}

}  // namespace

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
  state_ = TDataSetState::dsInactive;
  for (TDataSource* s : std::vector<TDataSource*>(sources_)) s->setDataSet(nullptr);
  for (TField* f : std::vector<TField*>(lookupClients_)) f->setLookupDataSet(nullptr);
  defaultFields_.clear();
  for (TField* f : fields_) f->dataSet_ = nullptr;
}

// --- state -----------------------------------------------------------------------------

void TDataSet::closedError() { dberrors::closed(); }

void TDataSet::indexError(int index) {
  throw EListError(u"Índice de lista fuera de límites (" + IntToStr(index) + u")");
}

void TDataSet::Open() {
  if (Active()) return;
  fire(BeforeOpen, *this);
  try {
    InternalOpen();
  } catch (...) {
    unbindFields();
    throw;
  }
  state_ = TDataSetState::dsBrowse;
  window_.clear();
  int rows = InternalRecordCount();
  cur_ = rows > 0 ? 0 : -1;
  bof_ = true;
  eof_ = rows == 0;
  modified_ = false;
  calculateCurrent();
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterOpen, *this);
  if (rows > 0) fire(AfterScroll, *this);
}

void TDataSet::Close() {
  if (!Active()) return;
  fire(BeforeClose, *this);
  leaveEdit();
  state_ = TDataSetState::dsInactive;
  InternalClose();
  unbindFields();
  cur_ = -1;
  bof_ = eof_ = true;
  window_.clear();
  DataEvent(TDataEvent::deUpdateState);
  fire(AfterClose, *this);
}

void TDataSet::leaveEdit() noexcept {
  if (editing(state_)) state_ = TDataSetState::dsBrowse;
  editBuf_.clear();
  modified_ = false;
}

// --- navigation ------------------------------------------------------------------------

bool TDataSet::IsEmpty() const {
  checkActive();
  return InternalRecordCount() == 0 && state_ != TDataSetState::dsInsert;
}

int TDataSet::RecordCount() const {
  checkActive();
  return InternalRecordCount();
}

int TDataSet::RecNo() const {
  checkActive();
  if (state_ == TDataSetState::dsInsert) return 0;
  return cur_ + 1;
}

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
  if (row < 0) return false;
  scrollTo(row, false, false);
  return true;
}

int TDataSet::findRow(const TField& field, const Variant& key, TLocateOptions options) const {
  if (field.kind_ != TFieldKind::fkData) return -1;
  int rows = InternalRecordCount();
  int column = field.column_;
  TFieldType t = field.DataType();
  if (!key.isEmptyOrNull() && (t == TFieldType::ftString || t == TFieldType::ftFixedChar)) {
    std::string bytes = key.type() == VarType::AnsiText
                            ? key.toAnsi().bytes()
                            : AnsiString::fromUnicode(key.toString()).bytes();
    bool ci = options & loCaseInsensitive;
    bool partial = options & loPartialKey;
    std::string_view text;
    for (int r = 0; r < rows; ++r)
      if (InternalGetText(r, column, text) && dbtext::matches1252(text, bytes, ci, partial))
        return r;
    return -1;
  }
  Variant wanted = field.convert(key);
  for (int r = 0; r < rows; ++r) {
    Variant v = InternalGetValue(r, column);
    if (wanted.isNull() ? v.isEmptyOrNull() : (!v.isEmptyOrNull() && v == wanted)) return r;
  }
  return -1;
}

// --- editing ---------------------------------------------------------------------------

void TDataSet::CheckBrowseMode() {
  checkActive();
  if (!editing(state_)) return;
  DataEvent(TDataEvent::deUpdateRecord);
  if (modified_)
    Post();
  else
    Cancel();
}

void TDataSet::Insert() { beginInsert(false); }

void TDataSet::Append() { beginInsert(true); }

void TDataSet::beginInsert(bool append) {
  checkActive();
  CheckBrowseMode();
  fire(BeforeInsert, *this);
  fire(BeforeScroll, *this);
  int rows = InternalRecordCount();
  insertPos_ = append || cur_ < 0 ? rows : cur_;
  std::vector<Variant> savedCalc = curCalc_;
  editBuf_.assign(static_cast<size_t>(columnCount_), Variant::Null());
  std::fill(curCalc_.begin(), curCalc_.end(), Variant::Null());
  state_ = TDataSetState::dsInsert;
  modified_ = false;
  try {
    fire(OnNewRecord, *this);
  } catch (...) {
    leaveEdit();
    curCalc_ = std::move(savedCalc);
    throw;
  }
  modified_ = false;
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterInsert, *this);
  fire(AfterScroll, *this);
}

void TDataSet::Edit() {
  checkActive();
  if (editing(state_)) return;
  if (InternalRecordCount() == 0) {
    Append();
    return;
  }
  fire(BeforeEdit, *this);
  std::vector<Variant> values;
  values.reserve(static_cast<size_t>(columnCount_));
  for (int c = 0; c < columnCount_; ++c) values.push_back(InternalGetValue(cur_, c));
  editBuf_ = std::move(values);
  state_ = TDataSetState::dsEdit;
  modified_ = false;
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterEdit, *this);
}

void TDataSet::checkRequired() const {
  for (const TField* f : fields_)
    if (f->kind_ == TFieldKind::fkData && f->Required() &&
        editBuf_[static_cast<size_t>(f->column_)].isEmptyOrNull())
      dberrors::required(f->DisplayLabel());
}

void TDataSet::Post() {
  checkActive();
  if (!editing(state_)) dberrors::notEditing();
  DataEvent(TDataEvent::deUpdateRecord);
  fire(BeforePost, *this);
  bool inserting = state_ == TDataSetState::dsInsert;
  for (;;) {
    try {
      checkRequired();
      InternalPost(inserting ? insertPos_ : cur_, inserting, editBuf_);
      break;
    } catch (Exception& error) {
      TDataAction action = TDataAction::daFail;
      if (OnPostError) OnPostError(*this, error, action);
      if (action != TDataAction::daRetry) throw;
    }
  }
  if (inserting) cur_ = insertPos_;
  leaveEdit();
  bof_ = eof_ = false;
  window_.clear();
  calculateCurrent();
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterPost, *this);
}

void TDataSet::Cancel() {
  checkActive();
  if (!editing(state_)) return;
  fire(BeforeCancel, *this);
  leaveEdit();
  calculateCurrent();
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterCancel, *this);
}

void TDataSet::Delete() {
  checkActive();
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (InternalRecordCount() == 0) dberrors::empty();
  fire(BeforeDelete, *this);
  fire(BeforeScroll, *this);
  InternalDelete(cur_);
  leaveEdit();
  window_.clear();
  int rows = InternalRecordCount();
  cur_ = std::min(cur_, rows - 1);
  bof_ = eof_ = rows == 0;
  calculateCurrent();
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterDelete, *this);
  fire(AfterScroll, *this);
}

void TDataSet::Refresh() {
  checkActive();
  CheckBrowseMode();
  InternalRefresh();
  window_.clear();
  int rows = InternalRecordCount();
  cur_ = rows == 0 ? -1 : std::clamp(cur_, 0, rows - 1);
  if (rows == 0) bof_ = eof_ = true;
  calculateCurrent();
  DataEvent(TDataEvent::deDataSetChange);
}

// --- field values ----------------------------------------------------------------------

TDataSet::RowView TDataSet::activeView() const noexcept {
  if (view_) return *view_;
  auto* self = const_cast<TDataSet*>(this);
  if (editing(state_)) return RowView{cur_, &self->editBuf_, &self->curCalc_};
  return RowView{cur_, nullptr, &self->curCalc_};
}

Variant TDataSet::fieldValue(const TField& field) const {
  checkActive();
  if (field.kind_ == TFieldKind::fkData && !view_ && state_ == TDataSetState::dsBrowse)
    return cur_ < 0 ? Variant::Null() : InternalGetValue(cur_, field.column_);
  RowView v = activeView();
  switch (field.kind_) {
    case TFieldKind::fkData:
      if (v.data) return (*v.data)[static_cast<size_t>(field.column_)];
      if (v.row < 0) return Variant::Null();
      return InternalGetValue(v.row, field.column_);
    case TFieldKind::fkCalculated:
      return (*v.calc)[static_cast<size_t>(field.calcSlot_)];
    case TFieldKind::fkLookup:
      return lookupValue(field);
  }
  return Variant::Null();
}

Variant TDataSet::lookupValue(const TField& field) const {
  const TDataSet* source = field.lookupDataSet_;
  if (!source || !source->Active()) return Variant::Null();
  std::vector<std::u16string_view> keys = splitNames(field.keyFields_);
  std::vector<std::u16string_view> sourceKeys = splitNames(field.lookupKeyFields_);
  if (keys.empty() || keys.size() != sourceKeys.size()) return Variant::Null();
  std::vector<Variant> wanted;
  std::vector<int> columns;
  for (size_t i = 0; i < keys.size(); ++i) {
    TField* own = find(keys[i]);
    TField* theirs = source->find(sourceKeys[i]);
    if (!own) dberrors::fieldNotFound(UnicodeString(keys[i]));
    if (!theirs) dberrors::fieldNotFound(UnicodeString(sourceKeys[i]));
    if (theirs->kind_ != TFieldKind::fkData) return Variant::Null();
    wanted.push_back(own->Value());
    if (wanted.back().isEmptyOrNull()) return Variant::Null();
    columns.push_back(theirs->column_);
  }
  TField* result = source->find(field.lookupResultField_.view());
  if (!result) dberrors::fieldNotFound(field.lookupResultField_);
  if (result->kind_ != TFieldKind::fkData) return Variant::Null();
  int rows = source->InternalRecordCount();
  for (int r = 0; r < rows; ++r) {
    bool match = true;
    for (size_t i = 0; match && i < wanted.size(); ++i)
      match = source->InternalGetValue(r, columns[i]) == wanted[i];
    if (match) return field.convert(source->InternalGetValue(r, result->column_));
  }
  return Variant::Null();
}

Variant& TDataSet::slot(const TField& field) {
  RowView v = activeView();
  if (field.kind_ == TFieldKind::fkData) return (*v.data)[static_cast<size_t>(field.column_)];
  return (*v.calc)[static_cast<size_t>(field.calcSlot_)];
}

void TDataSet::assign(TField& field, const Variant& value) {
  checkActive();
  if (field.ReadOnly() || field.kind_ == TFieldKind::fkLookup)
    dberrors::readOnly(field.DisplayLabel());
  bool data = field.kind_ == TFieldKind::fkData;
  bool calculating = state_ == TDataSetState::dsCalcFields;
  if (data ? !editing(state_) || view_ : !(editing(state_) || calculating)) dberrors::notEditing();
  Variant converted = field.convert(value);
  Variant previous = std::move(slot(field));
  slot(field) = std::move(converted);
  if (field.OnValidate) {
    try {
      field.OnValidate(field);
    } catch (...) {
      if (editing(state_) || state_ == TDataSetState::dsCalcFields)
        slot(field) = std::move(previous);
      throw;
    }
  }
  if (data) modified_ = true;
  if (field.OnChange) field.OnChange(field);
  if (calculating) return;
  if (data && autoCalcFields_ && calcCount_ > 0 && editing(state_)) {
    calculateCurrent();
    DataEvent(TDataEvent::deRecordChange);
  } else {
    DataEvent(TDataEvent::deFieldChange, &field);
  }
}

void TDataSet::calculate(int row, std::vector<Variant>* data, std::vector<Variant>& calc) {
  calc.assign(static_cast<size_t>(calcCount_), Variant::Null());
  if (calcCount_ == 0 || !OnCalcFields) return;
  RowView view{row, data, &calc};
  const RowView* savedView = view_;
  TDataSetState savedState = state_;
  view_ = &view;
  state_ = TDataSetState::dsCalcFields;
  try {
    OnCalcFields(*this);
  } catch (...) {
    view_ = savedView;
    state_ = savedState;
    throw;
  }
  view_ = savedView;
  state_ = savedState;
}

void TDataSet::calculateCurrent() {
  if (calcCount_ == 0) return;
  calculate(cur_, editing(state_) ? &editBuf_ : nullptr, curCalc_);
}

void TDataSet::CalcRowWindow(int firstRecNo, int count) {
  checkActive();
  window_.clear();
  int rows = InternalRecordCount();
  int first = std::max(0, firstRecNo - 1);
  int end = std::min(rows, firstRecNo - 1 + count);
  bool calculated = false;
  for (int r = first; r < end; ++r)
    if (r != cur_ || state_ == TDataSetState::dsInsert) {
      calculate(r, nullptr, window_[r]);
      calculated = calcCount_ > 0;
    }
  if (calculated) fire(AfterRowsCalculated, *this);
}

TDataSet::DisplayRow::DisplayRow(TDataSet& dataSet, int recNo)
    : dataSet_(dataSet), saved_(dataSet.view_), view_{recNo - 1, nullptr, nullptr} {
  dataSet.checkActive();
  int row = recNo - 1;
  if (row == dataSet.cur_ && dataSet.state_ != TDataSetState::dsInsert) {
    view_ = dataSet.activeView();
  } else {
    auto it = dataSet.window_.find(row);
    if (it == dataSet.window_.end()) {
      std::vector<Variant> calc;
      dataSet.calculate(row, nullptr, calc);
      it = dataSet.window_.emplace(row, std::move(calc)).first;
      if (dataSet.calcCount_ > 0) fire(dataSet.AfterRowsCalculated, dataSet);
    }
    view_.calc = &it->second;
  }
  dataSet.view_ = &view_;
}

TDataSet::DisplayRow::~DisplayRow() { dataSet_.view_ = saved_; }

// --- fields ----------------------------------------------------------------------------

void TDataSet::attach(TField* field) {
  fields_.push_back(field);
  field->dataSet_ = this;
  indexDirty_ = true;
}

void TDataSet::detach(TField* field) noexcept {
  std::erase(fields_, field);
  field->dataSet_ = nullptr;
  indexDirty_ = true;
}

std::vector<TFieldType> TDataSet::BindFields(const std::vector<FieldDef>& defs) {
  std::vector<TFieldType> types;
  types.reserve(defs.size());
  for (const FieldDef& d : defs) types.push_back(d.type);
  if (fields_.empty()) {
    for (const FieldDef& d : defs) {
      auto f = std::make_unique<TField>(nullptr, d.type, d.size);
      f->setFieldName(UnicodeString::fromUtf8(d.name));
      f->setRequired(d.required);
      attach(f.get());
      defaultFields_.push_back(std::move(f));
    }
  }
  DataPacket names{defs, {}};
  calcCount_ = 0;
  for (TField* f : fields_) {
    if (f->kind_ == TFieldKind::fkData) {
      int column = names.fieldIndex(f->FieldName().toUtf8());
      if (column < 0) dberrors::fieldNotFound(f->FieldName());
      f->column_ = column;
      types[static_cast<size_t>(column)] = f->DataType();
    } else if (f->kind_ == TFieldKind::fkCalculated) {
      f->calcSlot_ = calcCount_++;
    }
  }
  columnCount_ = static_cast<int>(defs.size());
  curCalc_.assign(static_cast<size_t>(calcCount_), Variant::Null());
  indexDirty_ = true;
  return types;
}

void TDataSet::unbindFields() noexcept {
  defaultFields_.clear();
  for (TField* f : fields_) f->column_ = f->calcSlot_ = -1;
  columnCount_ = calcCount_ = 0;
  curCalc_.clear();
  editBuf_.clear();
  indexDirty_ = true;
}

void TDataSet::rebuildIndex() const {
  index_.clear();
  for (TField* f : fields_) index_.emplace(f->FieldName().view(), f);
  indexDirty_ = false;
}

TField* TDataSet::find(std::u16string_view name) const noexcept {
  if (indexDirty_) rebuildIndex();
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second;
}

TField* TDataSet::FindField(const UnicodeString& name) const noexcept { return find(name.view()); }

TField* TDataSet::FindField(std::string_view utf8) const noexcept {
  dbtext::Utf8Name name(utf8);
  return find(name.view());
}

TField* TDataSet::FieldByName(const UnicodeString& name) const {
  TField* f = find(name.view());
  if (!f) dberrors::fieldNotFound(name);
  return f;
}

TField* TDataSet::FieldByName(std::string_view utf8) const {
  TField* f = FindField(utf8);
  if (!f) dberrors::fieldNotFound(UnicodeString::fromUtf8(utf8));
  return f;
}

// --- notifications ---------------------------------------------------------------------

void TDataSet::EnableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ == 0) DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
  if (disableCount_ > 0) return;
  for (TDataSource* s : std::vector<TDataSource*>(sources_)) s->dataEvent(event, field);
}

void TDataSet::addSource(TDataSource* source) { sources_.push_back(source); }

void TDataSet::removeSource(TDataSource* source) noexcept { std::erase(sources_, source); }
