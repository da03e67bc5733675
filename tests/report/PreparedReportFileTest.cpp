// Prepared report files: every primitive read back as written, the format's tag, and the
// refusal of missing, damaged and foreign files and of paths that cannot be written.
#include "platform/report/PreparedReportFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <string>
#include <tuple>

#include "platform/rtl/Exceptions.h"
#include "tests/support/ProcessLocale.h"

// Field by field, so that a member the file forgets shows up as a difference.
static bool operator==(const ReportRect& a, const ReportRect& b) {
  // Doubles are compared exactly, here and in the operators below, so the file must bring back
  // values such as 40.5 or 12.5 without any rounding.
  return std::tie(a.left, a.top, a.width, a.height) == std::tie(b.left, b.top, b.width, b.height);
}
static bool operator==(const ReportFont& a, const ReportFont& b) {
  return std::tie(a.family, a.points, a.bold, a.italic, a.underline, a.color) ==
         std::tie(b.family, b.points, b.bold, b.italic, b.underline, b.color);
}
static bool operator==(const ReportFrame& a, const ReportFrame& b) {
  return std::tie(a.left, a.top, a.right, a.bottom, a.width, a.color) ==
         std::tie(b.left, b.top, b.right, b.bottom, b.width, b.color);
}
static bool operator==(const ReportPage& a, const ReportPage& b) {
  // A member added to the page has to be added to both ties, or the read-back test goes on passing
  // without checking it.
  return std::tie(a.width, a.height, a.marginLeft, a.marginTop, a.marginRight, a.marginBottom,
                  a.landscape, a.paperCode) == std::tie(b.width, b.height, b.marginLeft,
                                                        b.marginTop, b.marginRight, b.marginBottom,
                                                        b.landscape, b.paperCode);
}
// Relies on the rectangle and frame operators declared above. They all stand outside the anonymous
// namespace, in the global one beside their types, where argument-dependent lookup can find them
// from library templates.
static bool operator==(const PreparedBox& a, const PreparedBox& b) {
  return a.rect == b.rect && a.fill == b.fill && a.frame == b.frame;
}
static bool operator==(const PreparedPicture& a, const PreparedPicture& b) {
  return a.rect == b.rect && a.bytes == b.bytes && a.center == b.center && a.name == b.name;
}
static bool operator==(const PreparedLine& a, const PreparedLine& b) {
  return std::tie(a.x1, a.y1, a.x2, a.y2, a.width, a.color) ==
         std::tie(b.x1, b.y1, b.x2, b.y2, b.width, b.color);
}
static bool operator==(const PreparedText& a, const PreparedText& b) {
  return a.rect == b.rect && a.lines == b.lines && a.lineHeight == b.lineHeight &&
         a.font == b.font && a.hAlign == b.hAlign && a.vAlign == b.vAlign && a.clip == b.clip &&
         a.name == b.name;
}

namespace {

// Every kind of primitive, each member away from its default; accents and a picture whose
// bytes hold every value from 0 to 255.
PreparedReport EveryPrimitive() {
  PreparedReport report;
  report.name = "Nómina de diciembre";
  // The four margins all differ, so two of them swapped in the file would not compare equal.
  report.page = {297, 210, 12.5, 8, 7.25, 9, true, 9};
  PreparedPage first;
  // One side of the frame is off while the others are on, which shows up a reader that treats the
  // sides as one switch.
  first.items.push_back(
      PreparedBox{{10, 20, 30, 40.5}, 0x00CCDDEE, {true, false, true, true, 0.5, clRed}});
  PreparedPicture picture{{5, 6, 70, 80}, {}, true, "imgLogo"};
  // The first three bytes, 0, 1 and 2, are AAEC in Base64; the BrokenPictureBytes case searches
  // the saved file for exactly that.
  for (int i = 0; i < 256; ++i) picture.bytes.push_back(static_cast<uint8_t>(i));
  first.items.push_back(picture);
  first.items.push_back(PreparedLine{1.5, 2.5, 100.25, 2.5, 0.75, clBlue});
  PreparedText text;
  text.rect = {50, 60, 140, 9};
  // The empty middle line must survive as a line of its own, so that three lines come back and not
  // two.
  text.lines = {u"Nombre: José Pérez Núñez", u"", u"Año: 2024 — «€»"};
  text.lineHeight = 4.06;
  text.font = {"Courier New", 8.5, true, true, true, clNavy};
  // The damage cases look for this alignment, and for clip set to false below, as text in the
  // saved file. Changing either value here means changing those cases too.
  text.hAlign = ReportHAlign::Right;
  text.vAlign = ReportVAlign::Bottom;
  text.clip = false;
  text.name = "mmoEmpleado";
  first.items.push_back(text);
  report.pages.push_back(first);
  report.pages.emplace_back();  // a page with nothing on it
  PreparedPage third;
  PreparedText centred;
  centred.hAlign = ReportHAlign::Center;
  centred.vAlign = ReportVAlign::Center;
  third.items.push_back(centred);  // no lines at all
  third.items.push_back(PreparedPicture{});
  report.pages.push_back(third);
  return report;
}

// Returns a fixed text when nothing is thrown, so a call that wrongly succeeds fails the
// comparison. Only Exception is caught; anything else reaches GoogleTest as a failure.
std::string Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.Message().toUtf8();
  }
  return "(no error)";
}

// The file is closed when the function returns, which puts the bytes on disk before the next read.
// ASSERT_TRUE needs a function returning void, and on failure it leaves only this function, not
// the calling test.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PreparedReportFile, ReadsBackEveryPrimitiveAsWritten) {
  const ColombianProcessLocale clerks;  // fractions of millimetres keep their point
  QTemporaryDir folder;
  const std::string path = folder.filePath("nómina.yrp").toStdString();
  const PreparedReport written = EveryPrimitive();
  SavePreparedReport(written, path);
  const PreparedReport read = LoadPreparedReport(path);
  EXPECT_EQ(read.name, written.name);
  EXPECT_TRUE(read.page == written.page);
  ASSERT_EQ(read.pages.size(), written.pages.size());
  for (size_t p = 0; p < read.pages.size(); ++p) {
    ASSERT_EQ(read.pages[p].items.size(), written.pages[p].items.size()) << "page " << p;
    for (size_t i = 0; i < read.pages[p].items.size(); ++i)
      EXPECT_TRUE(read.pages[p].items[i] == written.pages[p].items[i])
          << "page " << p << ", item " << i;
  }
}

TEST(PreparedReportFile, CarriesItsFormatAndVersion) {
  QTemporaryDir folder;
  const QString path = folder.filePath("plan.yrp");
  SavePreparedReport(EveryPrimitive(), path.toStdString());
  // Text that is not a JSON object gives an empty object here, so the checks below would fail on
  // an empty string and 0 instead of crashing.
  const QJsonObject document = QJsonDocument::fromJson(Read(path)).object();
  EXPECT_EQ(document.value("format").toString(), "yanuva-prepared-report");
  EXPECT_EQ(document.value("version").toInt(), 1);
}

TEST(PreparedReportFile, SavingAgainReplacesTheEarlierFile) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("plan.yrp").toStdString();
  SavePreparedReport(EveryPrimitive(), path);
  // Much shorter than the first report, so any remainder of the earlier file would make the JSON
  // invalid or bring pages back.
  PreparedReport shorter;
  shorter.name = "Corto";
  SavePreparedReport(shorter, path);
  const PreparedReport read = LoadPreparedReport(path);
  EXPECT_EQ(read.name, "Corto");
  EXPECT_TRUE(read.pages.empty());
  // Exactly one file name also means that saving left no temporary or backup copy beside it.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plan.yrp"});
}

struct Damage {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits
  // alone.
  const char* name;
  // Turns a valid file's text into the file tried.
  std::function<QByteArray(const QByteArray&)> damage;
};

// Adds nothing to the base class; it ties the parameter type to the suite name that TEST_P and the
// instantiation share.
class PreparedReportFileDamage : public ::testing::TestWithParam<Damage> {};

// Each kind of damage must give the same message, and the refused file must keep its bytes
// exactly.
TEST_P(PreparedReportFileDamage, IsRefusedAndLeftAsItIs) {
  QTemporaryDir folder;
  const QString path = folder.filePath("plan.yrp");
  SavePreparedReport(EveryPrimitive(), path.toStdString());
  const QByteArray damaged = GetParam().damage(Read(path));
  Write(path, damaged);
  EXPECT_EQ(Message([&] { LoadPreparedReport(path.toStdString()); }),
            "El archivo " + path.toStdString() + " no es un informe preparado válido");
  EXPECT_EQ(Read(path), damaged);
}

// Checks that the fragment is there first: replacing an absent one changes nothing, and the case
// would then load a valid file. The check is non-fatal because a fatal one cannot be used in a
// function that returns a value.
QByteArray Replaced(const QByteArray& text, const char* before, const char* after) {
  QByteArray copy = text;
  EXPECT_TRUE(copy.contains(before)) << before;
  return copy.replace(before, after);
}

// The fragments searched for have one space after the colon, so these cases depend on the JSON
// being written in that layout.
INSTANTIATE_TEST_SUITE_P(
    Files, PreparedReportFileDamage,
    ::testing::Values(
        Damage{"Empty", [](const QByteArray&) { return QByteArray(); }},
        Damage{"CutInHalf", [](const QByteArray& t) { return t.left(t.size() / 2); }},
        Damage{"NotJson", [](const QByteArray&) { return QByteArray("%PDF-1.4\n"); }},
        Damage{"ForeignJson",
               [](const QByteArray&) { return QByteArray(R"({"name":"x","bands":[]})"); }},
        Damage{"JsonArray", [](const QByteArray&) { return QByteArray("[1,2,3]"); }},
        Damage{"OtherFormat",
               [](const QByteArray& t) {
                 // The result is still well-formed JSON with every other key in place, so only the
                 // check of the format tag can refuse it.
                 return Replaced(t, "yanuva-prepared-report", "yanuva-report-template");
               }},
        Damage{
            "LaterVersion",
            [](const QByteArray& t) { return Replaced(t, R"("version": 1)", R"("version": 2)"); }},
        Damage{"UnknownItemKind",
               [](const QByteArray& t) {
                 return Replaced(t, R"("kind": "line")", R"("kind": "arc")");
               }},
        Damage{"UnknownAlignment",
               [](const QByteArray& t) {
                 return Replaced(t, R"("hAlign": "right")", R"("hAlign": "justify")");
               }},
        Damage{"MissingKey",
               [](const QByteArray& t) { return Replaced(t, R"("lineHeight")", R"("altura")"); }},
        Damage{
            "WrongType",
            [](const QByteArray& t) { return Replaced(t, R"("clip": false)", R"("clip": "no")"); }},
        Damage{"BrokenPictureBytes",
               [](const QByteArray& t) {
                 // The asterisk is outside the Base64 alphabet. Qt's decoder skips such characters
                 // by default, so the loader has to notice them to refuse the file.
                 return Replaced(t, R"("bytes": "AAEC)", R"("bytes": "*AEC)");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreparedReportFile, AMissingFileIsNamed) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("no-existe.yrp").toStdString();
  EXPECT_EQ(Message([&] { LoadPreparedReport(path); }), "No se encuentra el archivo " + path);
}

TEST(PreparedReportFile, AFolderIsNoPreparedReport) {
  QTemporaryDir folder;
  // The path exists but is a folder, and it gets the same message as a missing file.
  const std::string path = folder.path().toStdString();
  EXPECT_EQ(Message([&] { LoadPreparedReport(path); }), "No se encuentra el archivo " + path);
}

TEST(PreparedReportFile, APathThatCannotBeWrittenIsRefusedAndWritesNothing) {
  QTemporaryDir folder;
  // The parent folder does not exist, and the empty listing below shows that saving did not create
  // it.
  const std::string path = folder.filePath("no-existe/plan.yrp").toStdString();
  EXPECT_EQ(Message([&] { SavePreparedReport(EveryPrimitive(), path); }),
            "No se pudo escribir el archivo " + path);
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace
