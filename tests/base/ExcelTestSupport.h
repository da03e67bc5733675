#pragma once
// Support of the spreadsheet export tests: a private folder, the workbook read back with
// openpyxl (read_xlsx.py under Debian's own Python), and the datasets exported.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/rtl/DateUtils.h"
#include "suite/base/ExcelExport.h"
#include "tests/db/DbTestSupport.h"

// A private folder under /tmp, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/excel-export-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const noexcept { return path_; }
  // The names in the folder, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// The first sheet of the workbook at `path` as read_xlsx.py prints it; null (and a test
// failure) when the reader fails.
inline nlohmann::json ReadXlsx(const std::string& path) {
  std::string command = std::string(PYTHON3) + " " + XLSX_READER + " '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return nullptr;
  }
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  int status = pclose(pipe);
  if (status != 0) {
    ADD_FAILURE() << command << " failed with status " << status;
    return nullptr;
  }
  return nlohmann::json::parse(out);
}

// Persistent fields ID (not exported), NUM_SMALL smallint shown "000", NUM_INT integer,
// SALARIO float shown "$###,##0.00", FECHA date-time, NOMBRE text (code page 1252) and the
// calculated SALUDO ("Sr(a). " and the name; null without a name). Records:
//   ID 1: 7, 1001, 1234567.5, 2024-02-29, "Peña Núñez"
//   ID 2: -3, 1002, 0.25, 2023-12-31 14:05:09, "José Ávila"
//   ID 3: every other field null
//   ID 4: 32767, 2147483647, -0.5, 1900-01-01, "Ñandú"
// Open on the first record; `calculations` counts the calculations of each ID.
class SampleDataSet {
 public:
  SampleDataSet() {
    for (auto [name, type, size] : {std::tuple{u"ID", TFieldType::ftInteger, 0},
                                    std::tuple{u"NUM_SMALL", TFieldType::ftSmallint, 0},
                                    std::tuple{u"NUM_INT", TFieldType::ftInteger, 0},
                                    std::tuple{u"SALARIO", TFieldType::ftFloat, 0},
                                    std::tuple{u"FECHA", TFieldType::ftDateTime, 0},
                                    std::tuple{u"NOMBRE", TFieldType::ftString, 30}})
      add(name, type, size);
    field("NUM_SMALL")->setDisplayFormat(u"000");
    field("SALARIO")->setDisplayFormat(u"$###,##0.00");
    add(u"SALUDO", TFieldType::ftString, 40)->setFieldKind(TFieldKind::fkCalculated);
    ds.OnCalcFields = [this](TDataSet& d) {
      ++calculations[d.FieldByName("ID")->AsInteger()];
      TField* name = d.FieldByName("NOMBRE");
      if (!name->IsNull()) d.FieldByName("SALUDO")->setAsString(u"Sr(a). " + name->AsString());
    };
    ds.setData(packet());
  }

  TField* field(const char* name) const { return ds.FieldByName(name); }
  // The grid's columns: not in the fields' order, and without ID.
  std::vector<ExportColumn> columns() const {
    return {{u"Nombre", field("NOMBRE")},    {u"Saludo", field("SALUDO")},
            {u"Código", field("NUM_SMALL")}, {u"Número", field("NUM_INT")},
            {u"Salario", field("SALARIO")},  {u"Fecha", field("FECHA")}};
  }

  TComponent owner{nullptr};
  TClientDataSet ds{&owner};
  std::map<int, int> calculations;

 private:
  TField* add(const char16_t* name, TFieldType type, int size) {
    auto* f = new TField(&owner, type, size);
    f->setFieldName(name);
    f->setDataSet(&ds);
    return f;
  }
  static DataPacket packet() {
    DataPacket p;
    p.fields = {{"ID", TFieldType::ftInteger},      {"NUM_SMALL", TFieldType::ftSmallint},
                {"NUM_INT", TFieldType::ftInteger}, {"SALARIO", TFieldType::ftFloat},
                {"FECHA", TFieldType::ftDateTime},  {"NOMBRE", TFieldType::ftString, 30}};
    auto date = [](TDateTime d) { return Variant::fromDateTime(d); };
    const Variant null = Variant::Null();
    const std::vector<Variant> rows[] = {
        {Variant(int32_t(1)), Variant(int16_t(7)), Variant(int32_t(1001)), Variant(1234567.5),
         date(EncodeDate(2024, 2, 29)), Text("Peña Núñez")},
        {Variant(int32_t(2)), Variant(int16_t(-3)), Variant(int32_t(1002)), Variant(0.25),
         date(EncodeDate(2023, 12, 31) + EncodeTime(14, 5, 9, 0)), Text("José Ávila")},
        {Variant(int32_t(3)), null, null, null, null, null},
        {Variant(int32_t(4)), Variant(int16_t(32767)), Variant(int32_t(2147483647)), Variant(-0.5),
         date(EncodeDate(1900, 1, 1)), Text("Ñandú")},
    };
    for (const std::vector<Variant>& row : rows)
      p.values.insert(p.values.end(), row.begin(), row.end());
    return p;
  }
};

// `rows` records: ID 1.. and NOMBRE "Fila <ID>", on default fields.
inline DataPacket NumberedPacket(int rows) {
  DataPacket p;
  p.fields = {{"ID", TFieldType::ftInteger}, {"NOMBRE", TFieldType::ftString, 20}};
  p.values.reserve(static_cast<size_t>(rows) * 2);
  for (int i = 1; i <= rows; ++i) {
    p.values.push_back(Variant(int32_t(i)));
    p.values.push_back(Text(("Fila " + std::to_string(i)).c_str()));
  }
  return p;
}

// The columns of a dataset on NumberedPacket.
inline std::vector<ExportColumn> NumberedColumns(TDataSet& ds) {
  return {{u"Id", ds.FieldByName("ID")}, {u"Nombre", ds.FieldByName("NOMBRE")}};
}
