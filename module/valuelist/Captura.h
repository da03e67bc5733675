#pragma once
// TCaptura: the modal value-list dialog "Captura" that every look-up button uses.
// Owned by the Application.
// Thread rule: user-interface thread only.

#include "platform/vcl/Form.h"

class TCaptura : public TForm {
 public:
  // Requires: created through Create<T>().
  explicit TCaptura(TComponent* owner);
  ~TCaptura() override;
};
