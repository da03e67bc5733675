/*
 * Keeps the dataset's list of fields, ties them to storage columns or calculated slots, and finds
 * them by name. BindFields runs on opening and reuses the last binding while the definitions are
 * equal and bindingStale_ is false; otherwise bind matches the names again. Attaching or detaching
 * a field marks both the binding and the name index stale. The index is rebuilt at the next
 * look-up, so adding many fields costs one rebuild.
 */
#include "platform/db/TDataSet.h"

#include <algorithm>
#include <memory>

#include "platform/db/DbErrors.h"
#include "platform/db/DbText.h"

void TDataSet::attach(TField* field) {
  fields_.push_back(field);
  field->dataSet_ = this;
  indexDirty_ = bindingStale_ = true;
}

void TDataSet::detach(TField* field) noexcept {
  std::erase(fields_, field);
  field->dataSet_ = nullptr;
  indexDirty_ = bindingStale_ = true;
}

const std::vector<TFieldType>& TDataSet::BindFields(const std::vector<FieldDef>& defs) {
  // places is indexed by position in fields_, so it may be reused only while that list is
  // unchanged, which bindingStale_ guards.
  if (!bindingStale_ && defs == binding_.defs) {
    for (size_t i = 0; i < fields_.size(); ++i) {
      TField* f = fields_[i];
      if (f->kind_ == TFieldKind::fkData)
        f->column_ = binding_.places[i];
      else if (f->kind_ == TFieldKind::fkCalculated)
        f->calcSlot_ = binding_.places[i];
    }
  } else {
    bind(defs);
  }
  calcCount_ = binding_.calcCount;
  columnCount_ = static_cast<int>(defs.size());
  // Sized here to one null per calculated field, so the slots exist before the first calculation.
  curCalc_.assign(static_cast<size_t>(calcCount_), Variant::Null());
  return binding_.types;
}

void TDataSet::bind(const std::vector<FieldDef>& defs) {
  // Stale until bound whole: a binding cut short by an error is not kept.
  bindingStale_ = true;
  std::vector<TFieldType>& types = binding_.types;
  types.clear();
  for (const FieldDef& d : defs) types.push_back(d.type);
  // With no declared fields, one default field is made per column; dataset ownership lies in
  // defaultFields_, while fields_ holds plain pointers.
  if (fields_.empty()) {
    for (const FieldDef& d : defs) {
      auto f = std::make_unique<TField>(nullptr, d.type, d.size);
      f->setFieldName(UnicodeString::fromUtf8(d.name));
      f->setRequired(d.required);
      attach(f.get());
      defaultFields_.push_back(std::move(f));
    }
  }
  // For columns A and B, a data field named B followed by a calculated field gives places 1 and 0:
  // a column number, then a slot number. Fields of other kinds keep -1.
  binding_.places.assign(fields_.size(), -1);
  binding_.calcCount = 0;
  for (size_t i = 0; i < fields_.size(); ++i) {
    TField* f = fields_[i];
    if (f->kind_ == TFieldKind::fkData) {
      const std::u16string_view wanted = f->FieldName().view();
      const auto named = std::find_if(defs.begin(), defs.end(), [&](const FieldDef& d) {
        return dbtext::sameName(wanted, d.name);
      });
      if (named == defs.end()) dberrors::fieldNotFound(f->FieldName());
      const auto column = static_cast<int>(named - defs.begin());
      f->column_ = binding_.places[i] = column;
      // The storage is told the type the field declares, which may differ from the column's own.
      types[static_cast<size_t>(column)] = f->DataType();
    } else if (f->kind_ == TFieldKind::fkCalculated) {
      f->calcSlot_ = binding_.places[i] = binding_.calcCount++;
    }
  }
  // Default fields go when the dataset closes, and their binding with them.
  if (!defaultFields_.empty()) return;
  binding_.defs = defs;
  bindingStale_ = false;
}

void TDataSet::unbindFields() noexcept {
  defaultFields_.clear();
  // Declared fields stay attached and only lose their places; binding_ is untouched, so reopening
  // on the same columns can restore them.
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
  // Rebuilding inside a const look-up is why index_ and indexDirty_ are mutable; even a look-up
  // may therefore write to the dataset.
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
  // FindField returns null for an unknown name, whereas this raises, so callers may use the result
  // unchecked.
  if (!f) dberrors::fieldNotFound(UnicodeString::fromUtf8(utf8));
  return f;
}
