#pragma once
// TDtmGnLibre: the suite's general data module, one per process (`DtmGnLibre`), with the
// re-query that modules use to run a remote dataset again for new parameter values.
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/vcl/DataModule.h"
#include "suite/base/BaseExport.h"
#include "suite/base/SessionGlobals.h"

class YBASE_EXPORT TDtmGnLibre : public TDataModule {
 public:
  // Requires: created through Create<T>(). Named "DtmGnLibre".
  explicit TDtmGnLibre(TComponent* owner);
  ~TDtmGnLibre() override;

  // Closes `DataSet`, gives its parameters `Values` in order (position i takes value i)
  // and opens it again. Raises "Índice de lista fuera de límites (<i>)" when there are
  // more values than parameters; server errors propagate, the dataset then stays closed.
  void ReConsultar(TClientDataSet* DataSet, const std::vector<Variant>& Values);
};

// The process's general data module; it lives in the base library for the whole process.
extern YBASE_EXPORT TDtmGnLibre* DtmGnLibre;
