// The export of a grid to a workbook, read back with openpyxl: a cell per field type, the
// dataset left as it was, progress and cancellation, and errors that leave no file.
#include "suite/base/ExcelExport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ExcelTestSupport.h"
#include "platform/db/TDataSource.h"
#include "tests/support/ColombianSettings.h"
#include "tests/support/ErrorMessage.h"

namespace {

using nlohmann::json;

// Title, Txt, Num and Date build a cell in the shape the reader prints. Tests compare whole cells,
// so a wrong type, format or weight fails just as a wrong value does.
json Title(const char* text) {
  return {{"type", "text"}, {"value", text}, {"format", "General"}, {"bold", true}};
}
json Txt(const char* text) {
  return {{"type", "text"}, {"value", text}, {"format", "General"}, {"bold", false}};
}
// The JSON library compares integers and floating-point numbers by value, so 7 read as an integer
// equals the 7.0 built here.
json Num(double value, const char* format) {
  return {{"type", "number"}, {"value", value}, {"format", format}, {"bold", false}};
}
json Date(const char* iso, const char* format) {
  return {{"type", "date"}, {"value", iso}, {"format", format}, {"bold", false}};
}

// Reads in binary mode to compare byte for byte. A file that cannot be opened gives an empty
// string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class ExcelExportTest : public ::testing::Test {
 protected:
  SampleDataSet sample;
  TempFolder folder;
  // Uses `folder`, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  std::string path = folder.file("plan.xlsx");
};

TEST_F(ExcelExportTest, EachFieldBecomesACellOfItsKind) {
  ASSERT_EQ(ExportToXlsx(path, sample.columns(), sample.ds), ExportResult::Written);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"plan.xlsx"});
  json sheet = ReadXlsx(path);
  // Stops when the reader has failed, since its null result would only bring a failure for each
  // cell below.
  ASSERT_FALSE(sheet.is_null());
  EXPECT_EQ(sheet["sheets"], json({"Hoja1"}));

  // A null value, which is how the reader shows a cell without contents. The third record has
  // nothing but its ID, so its whole row is expected to be null.
  const json empty;
  // The formats come from the fields' pictures: "000" keeps the number 7 and merely shows it as
  // 007, and "$###,##0.00" is shortened to "$#,##0.00". NUM_INT has no picture and is General.
  // FECHA has none either, so its format follows the value: hh:mm:ss is added for 14:05:09 and
  // left out for a plain day.
  const json expected = {
      {Title("Nombre"), Title("Saludo"), Title("Código"), Title("Número"), Title("Salario"),
       Title("Fecha")},
      {Txt("Peña Núñez"), Txt("Sr(a). Peña Núñez"), Num(7, "000"), Num(1001, "General"),
       Num(1234567.5, "$#,##0.00"), Date("2024-02-29T00:00:00", "dd/mm/yyyy")},
      {Txt("José Ávila"), Txt("Sr(a). José Ávila"), Num(-3, "000"), Num(1002, "General"),
       Num(0.25, "$#,##0.00"), Date("2023-12-31T14:05:09", "dd/mm/yyyy hh:mm:ss")},
      {empty, empty, empty, empty, empty, empty},
      {Txt("Ñandú"), Txt("Sr(a). Ñandú"), Num(32767, "000"), Num(2147483647, "General"),
       Num(-0.5, "$#,##0.00"), Date("1900-01-01T00:00:00", "dd/mm/yyyy")},
  };
  const json& rows = sheet["rows"];
  // The sizes must agree before the loop below indexes the rows read.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t r = 0; r < expected.size(); ++r)
    for (size_t c = 0; c < expected[r].size(); ++c) {
      SCOPED_TRACE("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1));
      EXPECT_EQ(rows[r][c], expected[r][c]);
    }
}

TEST_F(ExcelExportTest, ColumnWidthsFitTheirTitlesAndTexts) {
  ASSERT_EQ(ExportToXlsx(path, sample.columns(), sample.ds), ExportResult::Written);
  json widths = ReadXlsx(path)["widths"];
  struct WidthCase {
    const char* name;
    const char* column;
    double atLeast, atMost;
  };
  // The lower bound is the length of the longest text in the column, and the upper one allows six
  // more. Names have 10 characters, "Sr(a). " adds 7 to make 17, the title "Código" has 6, and a
  // date with its time has 19.
  const WidthCase cases[] = {
      {"names", "A", 10, 16},      // "Peña Núñez"
      {"greetings", "B", 17, 23},  // "Sr(a). Peña Núñez"
      {"short numbers", "C", 6, 12},
      {"dates with a time", "F", 19, 25},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GE(widths[c.column].get<double>(), c.atLeast);
    EXPECT_LE(widths[c.column].get<double>(), c.atMost);
  }
}

TEST_F(ExcelExportTest, DatesAroundTheSpreadsheetsFirstYearKeepTheirDay) {
  struct DateCase {
    const char* name;
    TDateTime value;
    json cell;
  };
  // Spreadsheets number 1900-01-01 as day 1 and count a 29 February 1900 that never existed. So 28
  // February is day 59, the false day is 60 and 1 March is 61; a single offset for all dates would
  // shift one side by a day. The date of 1850 has no day number and is written as text in the
  // field's picture.
  const DateCase cases[] = {
      {"before 1900, which a sheet cannot hold", EncodeDate(1850, 6, 1), Txt("01/06/1850")},
      {"the first day of 1900", EncodeDate(1900, 1, 1), Date("1900-01-01T00:00:00", "dd/mm/yyyy")},
      {"the day before the sheet's false leap day", EncodeDate(1900, 2, 28),
       Date("1900-02-28T00:00:00", "dd/mm/yyyy")},
      {"the day after it", EncodeDate(1900, 3, 1), Date("1900-03-01T00:00:00", "dd/mm/yyyy")},
      {"a time with milliseconds", EncodeDate(2024, 5, 6) + EncodeTime(23, 59, 59, 500),
       Date("2024-05-06T23:59:59.500000", "dd/mm/yyyy hh:mm:ss")},
  };
  DataPacket p;
  p.fields = {{"FECHA", TFieldType::ftDateTime}};
  // Packet values are a flat list, record after record; with one field, each value is a record.
  for (const DateCase& c : cases) p.values.push_back(Variant::fromDateTime(c.value));
  TClientDataSet ds(nullptr);
  ds.setData(p);
  // The picture shows the day alone, yet the value with a time is expected with hh:mm:ss added, so
  // that its time is not hidden.
  ds.FieldByName("FECHA")->setDisplayFormat(u"dd/mm/yyyy");
  ColombianSettings colombian;
  ASSERT_EQ(ExportToXlsx(path, {{u"Fecha", ds.FieldByName("FECHA")}}, ds), ExportResult::Written);
  json rows = ReadXlsx(path)["rows"];
  ASSERT_EQ(rows.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(rows[i + 1][0], cases[i].cell);
  }
}

// A state to leave the dataset in before the export. The state and record number must be the same
// afterwards; an insertion not yet posted has record number 0.
struct StateCase {
  const char* name;
  void (*prepare)(TDataSet&);
  TDataSetState state;
  int recNo;
  const char* shownName;  // what row 2 of the sheet shows as the name
};

TEST_F(ExcelExportTest, TheDataSetAndItsControlsSeeNothing) {
  // A pending edit is exported as it stands, so row 2 shows "Editado" though it was never posted.
  // A pending insertion has no row, so row 2 still shows the first record.
  const StateCase cases[] = {
      {"browsing the third record", [](TDataSet& d) { d.setRecNo(3); }, TDataSetState::dsBrowse, 3,
       "Peña Núñez"},
      {"editing the first record",
       [](TDataSet& d) {
         d.Edit();
         d.FieldByName("NOMBRE")->setAsString("Editado");
       },
       TDataSetState::dsEdit, 1, "Editado"},
      {"inserting a record not posted",
       [](TDataSet& d) {
         d.Append();
         d.FieldByName("NOMBRE")->setAsString("Nuevo");
       },
       TDataSetState::dsInsert, 0, "Peña Núñez"},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    SampleDataSet s;
    c.prepare(s.ds);
    // Read after the preparation, so these are the pending values. The greeting matters because
    // the export calculates other records too, and the current record's calculated value must be
    // back when it ends.
    UnicodeString name = s.field("NOMBRE")->AsString();
    UnicodeString greeting = s.field("SALUDO")->AsString();
    bool modified = s.ds.Modified();
    TDataSource source(nullptr);
    source.setDataSet(&s.ds);
    int notifications = 0;
    // Handlers are set after the preparation and after the source is connected, so what they count
    // comes from the export.
    source.OnDataChange = [&](TDataSource&, TField*) { ++notifications; };
    source.OnStateChange = [&](TDataSource&) { ++notifications; };

    ASSERT_EQ(ExportToXlsx(path, s.columns(), s.ds), ExportResult::Written);
    EXPECT_EQ(s.ds.State(), c.state);
    EXPECT_EQ(s.ds.RecNo(), c.recNo);
    EXPECT_EQ(s.ds.Modified(), modified);
    EXPECT_EQ(s.field("NOMBRE")->AsString(), name);
    EXPECT_EQ(s.field("SALUDO")->AsString(), greeting);
    EXPECT_EQ(notifications, 0);
    json rows = ReadXlsx(path)["rows"];
    EXPECT_EQ(rows.size(), 5u);  // the posted records only
    EXPECT_EQ(rows[1][0]["value"], c.shownName);
  }
}

TEST_F(ExcelExportTest, EachRowIsCalculatedOnce) {
  sample.calculations.clear();  // the current record was calculated on open
  ASSERT_EQ(ExportToXlsx(path, sample.columns(), sample.ds), ExportResult::Written);
  // ID 1 is missing because the value calculated on open is used again. The others are calculated
  // once as the export reaches them.
  EXPECT_EQ(sample.calculations, (std::map<int, int>{{2, 1}, {3, 1}, {4, 1}}));
  ASSERT_EQ(ExportToXlsx(folder.file("otra.xlsx"), sample.columns(), sample.ds),
            ExportResult::Written);
  // The map was not cleared in between, so equal counts mean that the second export calculated
  // nothing.
  EXPECT_EQ(sample.calculations, (std::map<int, int>{{2, 1}, {3, 1}, {4, 1}}));
}

TEST_F(ExcelExportTest, ProgressCountsTheRowsAndMayCancel) {
  TClientDataSet ds(nullptr);
  ds.setData(NumberedPacket(250));
  std::vector<std::pair<int, int>> calls;
  // Returning true tells the export to go on.
  auto record = [&](int done, int total) {
    calls.emplace_back(done, total);
    return true;
  };
  ASSERT_EQ(ExportToXlsx(path, NumberedColumns(ds), ds, record), ExportResult::Written);
  // Progress is reported before the first row, after each hundred and at the end, so 250 rows give
  // 0, 100, 200 and 250.
  EXPECT_EQ(calls,
            (std::vector<std::pair<int, int>>{{0, 250}, {100, 250}, {200, 250}, {250, 250}}));
  EXPECT_EQ(ReadXlsx(path)["rows"].size(), 251u);

  struct CancelCase {
    const char* name;
    const char* before;  // the file's contents before the export; null: no file
    int stopAt;          // the rows done when the progress asks to stop
  };
  const CancelCase cases[] = {
      {"a new file, at once", nullptr, 0},
      {"a new file, halfway", nullptr, 100},
      {"a file already there", "contenido anterior", 200},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder other;
    std::string target = other.file("plan.xlsx");
    // The temporary stream closes at the end of this statement, so the old contents are on disk
    // before the export starts.
    if (c.before) std::ofstream(target) << c.before;
    // With stopAt 0 the first call already answers false; with 100 the call at 0 goes on and the
    // one at 100 stops; with 200 two calls go on.
    auto stop = [&](int done, int) { return done < c.stopAt; };
    EXPECT_EQ(ExportToXlsx(target, NumberedColumns(ds), ds, stop), ExportResult::Cancelled);
    if (c.before) {
      // The old file must keep its contents with nothing beside it, so an export may not touch the
      // target until it is complete, nor leave a partial file behind.
      EXPECT_EQ(other.entries(), std::vector<std::string>{"plan.xlsx"});
      EXPECT_EQ(Contents(target), c.before);
    } else {
      EXPECT_TRUE(other.entries().empty());
    }
  }
}

TEST_F(ExcelExportTest, AFileThatCannotBeWrittenIsAClearErrorAndLeavesNothing) {
  std::filesystem::create_directory(folder.file("carpeta"));
  // Two ways to fail: the first path lies in a folder that does not exist, and the second is
  // itself a folder.
  const char* paths[] = {"falta/plan.xlsx", "carpeta"};
  for (const char* name : paths) {
    SCOPED_TRACE(name);
    std::string target = folder.file(name);
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { ExportToXlsx(target, sample.columns(), sample.ds); }),
              "No se pudo escribir el archivo " + target);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"carpeta"});
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("carpeta")));
  }
}

TEST_F(ExcelExportTest, ADataSetThatCannotBeReadLeavesNoFile) {
  // Replaces the sample's own handler. The failure comes at the third record, when the export is
  // already under way with two records read.
  sample.ds.OnCalcFields = [](TDataSet& d) {
    if (d.FieldByName("ID")->AsInteger() == 3) throw Exception(u"Falló el cálculo del saludo");
  };
  EXPECT_EQ(MessageOf([&] { ExportToXlsx(path, sample.columns(), sample.ds); }),
            "Falló el cálculo del saludo");
  EXPECT_TRUE(folder.entries().empty());

  sample.ds.Close();
  // The column list is empty, so the refusal comes from the dataset's being closed and not from a
  // field.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ExportToXlsx(path, {}, sample.ds); }),
            "No se puede realizar esta operación en un conjunto de datos cerrado");
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(ExcelExportTest, MoreRecordsThanASheetHoldsAreRefused) {
  TClientDataSet ds(nullptr);
  DataPacket p;
  p.fields = {{"ID", TFieldType::ftInteger}};
  // A sheet has 1,048,576 rows and the titles take one, which leaves 1,048,575 for records. This
  // dataset is one over, the smallest count to be refused.
  p.values.assign(1048576, Variant(int32_t(1)));
  ds.setData(p);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] {
              ExportToXlsx(path, {{u"Id", ds.FieldByName("ID")}}, ds);
            }),
            "La hoja de Excel admite como máximo 1.048.575 registros; reduzca la consulta");
  EXPECT_TRUE(folder.entries().empty());
}

}  // namespace
