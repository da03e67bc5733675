#include "tests/reports/ReportFormFixture.h"

#include <string>

namespace {

Variant Text(const char* utf8) {
  return Variant(AnsiString::fromUnicode(UnicodeString::fromUtf8(utf8)));
}

}  // namespace

const std::vector<const char*>& ReportFormTest::planFields() {
  static const std::vector<const char*> fields = {
      "COD_EMPL",           "DtfNmbEmpl", "DtfApeEmpl",    "COD_BENE",      "DtfNomBeneficiario",
      "DtfApeBeneficiario", "COD_TERC",   "DtfNomTercero", "DtfApeTercero", "COD_CONC",
      "DtfNomConce",        "VAL_PLAN",   "FEC_PAGO"};
  return fields;
}

void ReportFormTest::makeDataModule() {
  makeDataModule({{"900", "Ana María", "Rojas Díaz", "9002", "Eva", "Rojas", "77", "Colegio",
                   "Mayor", "500", "Matrícula", "1.500.000", "15/02/24"},
                  {"901", "Pedro", "Gil", "901", "Pedro", "Gil", "0", "Ninguno", "Tercero", "501",
                   "Pensión", "320.000", "01/03/24"}});
}

void ReportFormTest::makeDataModule(const std::vector<std::vector<const char*>>& plans) {
  DataPacket packet;
  for (const char* name : planFields())
    packet.fields.push_back({name, TFieldType::ftString, 60, false});
  for (const auto& row : plans) {
    for (const char* value : row) packet.values.push_back(Text(value));
  }
  dataModule_ = std::make_unique<TComponent>(nullptr);
  dataModule_->setName(UnicodeString(u"DtmNmPledu"));
  plans_ = new TClientDataSet(dataModule_.get());
  plans_->setName(UnicodeString(u"QrzUvAraru"));
  plans_->setData(packet);
  dataModule_->RegisterAsRoot();

  DataPacket company;
  company.fields = {{"NOM_EMPR", TFieldType::ftString, 60, false},
                    {"NIT_EMPR", TFieldType::ftString, 20, false},
                    {"BMP_REPO", TFieldType::ftBlob, 0, false}};
  company.values = {Text("Norvane Labs S.A.S."), Text("900.123.456-7"), Variant()};
  company_ = std::make_unique<TClientDataSet>(nullptr);
  company_->setData(company);
}

ReportInputs ReportFormTest::planInputs() {
  ReportInputs inputs;
  inputs.dataSets = {{"QrzUvAraru", plans_}, {"QryEmpresa", company_.get()}};
  return inputs;
}
