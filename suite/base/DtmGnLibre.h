#pragma once
// TDtmGnLibre: the suite's general data module. Bare for now: its data sets and
// ReConsultar join with the remote data sets.
// Thread rule: user-interface thread only.

#include "platform/vcl/DataModule.h"
#include "suite/base/SessionGlobals.h"

class YBASE_EXPORT TDtmGnLibre : public TDataModule {
 public:
  // Requires: created through Create<T>(). Named "DtmGnLibre".
  explicit TDtmGnLibre(TComponent* owner);
  ~TDtmGnLibre() override;
};
