#include "platform/db/TDataSetPlace.h"

#include <utility>

TDataSetPlace::TDataSetPlace(TDataSet& dataSet, std::vector<UnicodeString> keyFields)
    : dataSet_(dataSet), keyFields_(std::move(keyFields)) {
  if (!dataSet_.Active() || dataSet_.IsEmpty() || dataSet_.State() == TDataSetState::dsInsert)
    return;
  keyValues_.reserve(keyFields_.size());
  for (const UnicodeString& name : keyFields_)
    keyValues_.push_back(dataSet_.FieldByName(name)->Value());
  recNo_ = dataSet_.RecNo();
}

bool TDataSetPlace::isCurrent() const {
  if (dataSet_.IsEmpty() || dataSet_.State() == TDataSetState::dsInsert) return false;
  if (keyFields_.empty()) return dataSet_.RecNo() == recNo_;
  for (size_t i = 0; i < keyFields_.size(); ++i)
    if (!(dataSet_.FieldByName(keyFields_[i])->Value() == keyValues_[i])) return false;
  return true;
}

bool TDataSetPlace::restore() const {
  if (!holds() || !dataSet_.Active()) return false;
  if (isCurrent()) return true;
  if (!keyFields_.empty()) return dataSet_.Locate(keyFields_, keyValues_);
  if (recNo_ > dataSet_.RecordCount()) return false;
  dataSet_.setRecNo(recNo_);
  return true;
}
