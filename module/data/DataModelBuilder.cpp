/*
 * Creates datasets and their fields in code and returns them configured. A dataset must be
 * declared before its fields, because their component names start with its name.
 */
#include "module/data/DataModelBuilder.h"

SClientDataSet* DeclareDataSet(TComponent* owner, std::u16string_view name,
                               std::u16string_view provider,
                               std::initializer_list<std::u16string_view> lines,
                               std::initializer_list<ParamDecl> params) {
  auto* dataSet = new SClientDataSet(owner);
  dataSet->setName(UnicodeString(name));
  dataSet->setProviderName(UnicodeString(provider));
  dataSet->Company = 0;
  dataSet->SAuditFields = false;
  UnicodeString text;
  for (std::u16string_view line : lines) {
    text += line;
    // The last line also ends in CR LF; an empty list leaves the text empty.
    text += u"\r\n";
  }
  dataSet->setCommandText(text);
  for (const ParamDecl& p : params) {
    const UnicodeString paramName(p.name);
    TParam* param = dataSet->Params().FindParam(paramName);
    // A parameter already present under this name is reused, so none is added twice.
    if (!param) param = dataSet->Params().CreateParam(p.type, paramName);
    param->setDataType(p.type);
  }
  return dataSet;
}

TField* DeclareField(TComponent* owner, SClientDataSet* dataSet, const FieldDecl& decl,
                     TFieldKind kind) {
  auto* field = new TField(owner, decl.type, decl.size);
  const UnicodeString fieldName(decl.name);
  // NOM_PROT of QryNmTprot becomes QryNmTprotNOM_PROT, which keeps equal columns of different
  // datasets apart under one owner.
  field->setName(dataSet->Name() + fieldName);
  field->setFieldName(fieldName);
  field->setFieldKind(kind);
  if (!decl.label.empty()) field->setDisplayLabel(UnicodeString(decl.label));
  field->setRequired(decl.required);
  field->setDataSet(dataSet);
  return field;
}
