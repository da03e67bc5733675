/*
 * Routes field reads and writes to the place that holds the value: a stored row, the edit buffer,
 * a calculated slot or a look-up in another dataset. valueSource makes that choice for reads, and
 * routedValue and routedView turn it into a Variant or a view. assign is the write path: it checks
 * the state, converts, stores through slot, validates and then notifies. While view_ is set, it
 * replaces the current record as the row that fields read.
 */
#include "platform/db/TDataSet.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TDataSetHelpers.h"

using dataset_helpers::editing;

namespace {

// Splits at ';', trims spaces and skips empty parts: "A; B ;;C" gives A, B and C. The results
// point into the list's own text, so the list must outlive them unchanged.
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

// Reads and writes share this view, so it carries writable pointers even though the method is
// const. A null data pointer means that data fields come from the stored row.
TDataSet::RowView TDataSet::activeView() const noexcept {
  if (view_) return *view_;
  auto* self = const_cast<TDataSet*>(this);
  if (editing(state_)) return RowView{cur_, &self->editBuf_, &self->curCalc_};
  return RowView{cur_, nullptr, &self->curCalc_};
}

TDataSet::ValueSource TDataSet::valueSource(const TField& field) const {
  checkActive();
  // Shortcut for the plain browsing case, giving the same answer as the general path without
  // building a RowView.
  if (field.kind_ == TFieldKind::fkData && !view_ && state_ == TDataSetState::dsBrowse)
    return {cur_, field.column_, nullptr};
  RowView v = activeView();
  switch (field.kind_) {
    case TFieldKind::fkData:
      if (v.data) return {-1, field.column_, &(*v.data)[static_cast<size_t>(field.column_)]};
      return {v.row, field.column_, nullptr};
    case TFieldKind::fkCalculated:
      return {-1, -1, &(*v.calc)[static_cast<size_t>(field.calcSlot_)]};
    case TFieldKind::fkLookup:
      break;
  }
  // Neither a row nor a variant: the callers then compute the look-up value. They give null for a
  // data field with no current row.
  return {-1, -1, nullptr};
}

Variant TDataSet::routedValue(const TField& field) const {
  ValueSource source = valueSource(field);
  if (source.variant) return *source.variant;
  if (source.row >= 0) return InternalGetValue(source.row, source.column);
  return field.kind_ == TFieldKind::fkLookup ? lookupValue(field) : Variant::Null();
}

ValueView TDataSet::routedView(const TField& field) const {
  ValueSource source = valueSource(field);
  if (source.variant) return ValueView::of(*source.variant, field.viewBytes_);
  if (source.row >= 0 && cache_)
    return cache_->view(static_cast<size_t>(source.row), static_cast<size_t>(source.column),
                        field.viewBytes_);
  if (source.row >= 0)
    field.viewValue_ = InternalGetValue(source.row, source.column);
  else
    field.viewValue_ = field.kind_ == TFieldKind::fkLookup ? lookupValue(field) : Variant::Null();
  return ValueView::of(field.viewValue_, field.viewBytes_);
}

// Scans the stored rows of the look-up dataset without moving its cursor. Key names pair up by
// position, so "A;B" against "X;Y" needs A = X and B = Y in the same row. Unequal counts or a null
// key give null, while an unknown field name raises an error.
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
    // The scan reads storage columns, which only data fields have. The dataset's own key may be of
    // another kind, since it is read through Value.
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

// Requires the state checks in assign: for a data field v.data is dereferenced, and it is null
// while browsing.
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
  // Data fields need an editing state and no active view_, so they cannot be assigned while
  // another row is being viewed. Calculated fields may also be written during calculation.
  if (data ? !editing(state_) || view_ : !(editing(state_) || calculating)) dberrors::notEditing();
  // Conversion comes before the old value is moved out, so a conversion error leaves the slot
  // untouched.
  Variant converted = field.convert(value);
  Variant previous = std::move(slot(field));
  slot(field) = std::move(converted);
  if (field.OnValidate) {
    try {
      field.OnValidate(field);
    } catch (...) {
      // The handler may have ended the edit and cleared the buffer, so the slot is looked up
      // again, and only while the state still allows it.
      if (editing(state_) || state_ == TDataSetState::dsCalcFields)
        slot(field) = std::move(previous);
      throw;
    }
  }
  if (data) modified_ = true;
  if (field.OnChange) field.OnChange(field);
  // Values filled in during a calculation send no event of their own.
  if (calculating) return;
  // The state is tested again because OnChange may have ended the edit. Recalculation can change
  // several fields, hence a record event in place of a field event.
  if (data && autoCalcFields_ && calcCount_ > 0 && editing(state_)) {
    calculateCurrent();
    DataEvent(TDataEvent::deRecordChange);
  } else {
    DataEvent(TDataEvent::deFieldChange, &field);
  }
}
