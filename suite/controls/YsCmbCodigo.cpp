/*
 * Keeps codes and items aligned by index, updating codigos_ before setItems() so that the codes
 * already match when the items change.
 */
#include "suite/controls/YsCmbCodigo.h"

TYsCmbCodigo::TYsCmbCodigo(TComponent* owner) : TComboBox(owner) {}

TYsCmbCodigo::~TYsCmbCodigo() = default;

void TYsCmbCodigo::setItemsAndCodes(const TStringList& items, const TStringList& codigos) {
  codigos_.Assign(codigos);
  setItems(items);
}

void TYsCmbCodigo::AddItem(const UnicodeString& item, const UnicodeString& codigo) {
  while (codigos_.Count() < Items().Count()) codigos_.Add(UnicodeString());
  // Codes may outnumber items, so the new one is inserted, not appended: with 3 items it goes to
  // index 3 and surplus codes move up.
  codigos_.Insert(Items().Count(), codigo);
  TStringList items;
  items.Assign(Items());
  items.Add(item);
  setItems(items);
}

UnicodeString TYsCmbCodigo::Codigo() const {
  const int index = ItemIndex();
  return index >= 0 && index < codigos_.Count() ? codigos_[index] : UnicodeString();
}

void TYsCmbCodigo::setCodigo(const UnicodeString& codigo) {
  const int index = codigos_.IndexOf(codigo);
  // A code beyond the last item chooses nothing, like the -1 of an unknown code.
  setItemIndex(index < Items().Count() ? index : -1);
}
