#pragma once
// Helpers shared by the source files of TDataSet; private to them, included by no header.
// Thread rule: as TDataSet (user-interface thread only).

#include "platform/db/TDataSet.h"

namespace dataset_helpers {

inline bool editing(TDataSetState s) {
  return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

inline void fire(const TDataSet::DataSetEvent& event, TDataSet& dataSet) {
  if (event) event(dataSet);
}

}  // namespace dataset_helpers
