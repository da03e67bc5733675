#pragma once
// SWorkDataSet: the base window's work dataset, on the provider that takes client
// statements on the counter table. Its statement writer differs from the remote
// dataset's: writing the empty text clears the statement, every further text adds one
// line, so a caller builds a statement line by line. The rule holds however the writer
// is reached (through a reference to a base class, or setSQL, which adds its lines), and
// the parameters follow the statement after every write.
// Thread rule: user-interface thread only.

#include "suite/controls/ControlsExport.h"
#include "suite/controls/SClientDataSet.h"

class YCONTROLS_EXPORT SWorkDataSet : public SClientDataSet {
 public:
  explicit SWorkDataSet(TComponent* owner) : SClientDataSet(owner) {}

  void setCommandText(const UnicodeString& text) override;
};
