#pragma once
// TYsCmbCodigo: the suite's combo box of coded choices. Codigos runs parallel to Items:
// the code at an index belongs to the item at that index, and Codigo is the code of the
// chosen item. An item without a code (the codes are fewer than the items) has the empty
// code; replacing the items alone (setItems) keeps the codes as they are.
// Thread rule: user-interface thread only.

#include "platform/rtl/StringList.h"
#include "platform/vcl/ComboBox.h"
#include "suite/controls/ControlsExport.h"

class YCONTROLS_EXPORT TYsCmbCodigo : public TComboBox {
 public:
  explicit TYsCmbCodigo(TComponent* owner);
  ~TYsCmbCodigo() override;

  const TStringList& Codigos() const noexcept { return codigos_; }
  void setCodigos(const TStringList& codigos) { codigos_.Assign(codigos); }
  // Replaces the items and their codes together (as setItems for the choice).
  void setItemsAndCodes(const TStringList& items, const TStringList& codigos);
  // Adds an item with its code after the last one.
  void AddItem(const UnicodeString& item, const UnicodeString& codigo);

  // The code of the chosen item; empty when none is chosen.
  UnicodeString Codigo() const;
  // Chooses the first item whose code is `codigo` (letters a to z in any case), or none
  // when no item has it; OnChange runs as for setItemIndex.
  void setCodigo(const UnicodeString& codigo);

 private:
  TStringList codigos_;
};
