#include "module/data/DataModelBuilder.h"

SClientDataSet* DeclareDataSet(TComponent* owner, std::u16string_view name,
                               std::u16string_view provider,
                               std::initializer_list<std::u16string_view> lines,
                               std::initializer_list<ParamSpec> params) {
  auto* dataSet = new SClientDataSet(owner);
  dataSet->setName(UnicodeString(name));
  dataSet->setProviderName(UnicodeString(provider));
  dataSet->Company = 0;
  dataSet->SAuditFields = false;
  UnicodeString text;
  for (std::u16string_view line : lines) {
    text += line;
    text += u"\r\n";
  }
  dataSet->setCommandText(text);
  for (const ParamSpec& p : params) {
    const UnicodeString paramName(p.name);
    TParam* param = dataSet->Params().FindParam(paramName);
    if (!param) param = dataSet->Params().CreateParam(p.type, paramName);
    param->setDataType(p.type);
  }
  return dataSet;
}

TField* DeclareField(TComponent* owner, SClientDataSet* dataSet, const FieldSpec& spec,
                     TFieldKind kind) {
  auto* field = new TField(owner, spec.type, spec.size);
  const UnicodeString fieldName(spec.name);
  field->setName(dataSet->Name() + fieldName);
  field->setFieldName(fieldName);
  field->setFieldKind(kind);
  if (!spec.label.empty()) field->setDisplayLabel(UnicodeString(spec.label));
  field->setRequired(spec.required);
  field->setDataSet(dataSet);
  return field;
}
