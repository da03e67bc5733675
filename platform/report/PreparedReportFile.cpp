// Prepared reports as JSON. Every member of the primitives has a key of the same name;
// alignments are written as words, colours as integers, text lines as UTF-8 strings and
// picture bytes as base64. Reading is strict: a missing key, a value of the wrong type or
// an unknown word makes the whole file invalid, never a half-read report.

#include "platform/report/PreparedReportFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "platform/report/ReportModelJson.h"
#include "platform/report/ReportWords.h"
#include "platform/rtl/Exceptions.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kFormat = "yanuva-prepared-report";
// Compared for equality in ReportFrom, so raising it makes files written under the old number
// unreadable.
constexpr int kVersion = 1;

// Raised while reading for any flaw of the file; turned into the one user-facing message.
struct Invalid {};

// The reverse of ReportWordOf: it searches the same tables the writer uses, so a word added to a
// table works in both directions.
template <typename E, size_t N>
E valueOf(const ReportWordTable<E, N>& words, const std::string& word) {
  if (const auto value = ReportValueOf(words, word)) return *value;
  throw Invalid{};
}

QString NativePath(const std::string& path) {
  return QDir::toNativeSeparators(QString::fromStdString(path));
}

Exception Refused(const char* before, const std::string& path, const char* after = "") {
  return Exception(
      UnicodeString::fromUtf8(before + NativePath(path).toStdString() + std::string(after)));
}

// Writing.

Json RectJson(const ReportRect& r) {
  return {{"left", r.left}, {"top", r.top}, {"width", r.width}, {"height", r.height}};
}

// One overload per alternative of PreparedItem, picked through std::visit in ReportJson. The kind
// word written here is what ItemFrom branches on, so a new primitive needs a change on both sides.
Json ItemJson(const PreparedBox& b) {
  return {{"kind", "box"},
          {"rect", RectJson(b.rect)},
          {"fill", b.fill},
          {"frame", ReportFrameJson(b.frame)}};
}

Json ItemJson(const PreparedPicture& p) {
  // Copies the bytes, as toBase64 belongs to QByteArray. Three bytes become four characters, so FF
  // D8 FF is written as /9j/; a picture without bytes gives an empty string and reads back as no
  // bytes.
  const QByteArray bytes(reinterpret_cast<const char*>(p.bytes.data()),
                         static_cast<qsizetype>(p.bytes.size()));
  return {{"kind", "picture"},
          {"rect", RectJson(p.rect)},
          {"bytes", bytes.toBase64().toStdString()},
          {"center", p.center},
          {"name", p.name}};
}

Json ItemJson(const PreparedLine& l) {
  return {{"kind", "line"}, {"x1", l.x1},       {"y1", l.y1},      {"x2", l.x2},
          {"y2", l.y2},     {"width", l.width}, {"color", l.color}};
}

Json ItemJson(const PreparedText& t) {
  // Starts as an array rather than the default null, so a text without lines is written as [] and
  // passes the check in Array when read.
  Json lines = Json::array();
  for (const auto& line : t.lines) lines.push_back(line.toUtf8());
  return {{"kind", "text"},
          {"rect", RectJson(t.rect)},
          {"lines", std::move(lines)},
          {"lineHeight", t.lineHeight},
          {"font", ReportFontJson(t.font)},
          {"hAlign", ReportWordOf(kReportHAligns, t.hAlign)},
          {"vAlign", ReportWordOf(kReportVAligns, t.vAlign)},
          {"clip", t.clip},
          {"name", t.name}};
}

Json ReportJson(const PreparedReport& report) {
  Json pages = Json::array();
  for (const auto& page : report.pages) {
    Json items = Json::array();
    for (const auto& item : page.items)
      items.push_back(std::visit([](const auto& i) { return ItemJson(i); }, item));
    pages.push_back({{"items", std::move(items)}});
  }
  return {{"format", kFormat},
          {"version", kVersion},
          {"name", report.name},
          {"page", ReportPageJson(report.page)},
          {"pages", std::move(pages)}};
}

// Reading. Json::at throws on a missing key and get<> on a value of another type; both make
// the file invalid.

double Number(const Json& j, const char* key) {
  const Json& v = j.at(key);
  // Whole numbers pass too, so 210 reads as 210.0; strings and booleans are refused.
  if (!v.is_number()) throw Invalid{};
  return v.get<double>();
}

TColor Color(const Json& j, const char* key) {
  const Json& v = j.at(key);
  // Without this check get would cut 1.5 down to 1. The value is read at 64 bits before it becomes
  // a TColor.
  if (!v.is_number_integer()) throw Invalid{};
  return static_cast<TColor>(v.get<int64_t>());
}

// Needs no check of its own: get throws unless the value is a JSON true or false, so 0 and 1 are
// refused.
bool Boolean(const Json& j, const char* key) { return j.at(key).get<bool>(); }
int Integer(const Json& j, const char* key) {
  const Json& v = j.at(key);
  // For an int, get would take both true and 1.5 as 1, so the type is checked first.
  if (!v.is_number_integer()) throw Invalid{};
  return v.get<int>();
}
const Json& Array(const Json& j, const char* key) {
  const Json& v = j.at(key);
  // Iterating a JSON null visits nothing, so without this check a null under "pages" would pass as
  // a report with no pages. The returned reference lives only as long as the document behind j.
  if (!v.is_array()) throw Invalid{};
  return v;
}
std::string Text(const Json& j, const char* key) { return j.at(key).get<std::string>(); }

ReportRect RectFrom(const Json& j) {
  // Filled by position: the order must follow ReportRect's members, as all four are doubles and a
  // swap would still compile.
  return {Number(j, "left"), Number(j, "top"), Number(j, "width"), Number(j, "height")};
}

ReportFont FontFrom(const Json& j) {
  ReportFont f;
  f.family = Text(j, "family");
  f.points = Number(j, "points");
  f.bold = Boolean(j, "bold");
  f.italic = Boolean(j, "italic");
  f.underline = Boolean(j, "underline");
  f.color = Color(j, "color");
  return f;
}

ReportFrame FrameFrom(const Json& j) {
  ReportFrame f;
  f.left = Boolean(j, "left");
  f.top = Boolean(j, "top");
  f.right = Boolean(j, "right");
  f.bottom = Boolean(j, "bottom");
  f.width = Number(j, "width");
  f.color = Color(j, "color");
  return f;
}

ReportPage PageFrom(const Json& j) {
  ReportPage p;
  p.width = Number(j, "width");
  p.height = Number(j, "height");
  p.marginLeft = Number(j, "marginLeft");
  p.marginTop = Number(j, "marginTop");
  p.marginRight = Number(j, "marginRight");
  p.marginBottom = Number(j, "marginBottom");
  p.landscape = Boolean(j, "landscape");
  p.paperCode = Integer(j, "paperCode");
  return p;
}

std::vector<uint8_t> BytesFrom(const Json& j) {
  const std::string text = Text(j, "bytes");
  // By default Qt skips characters outside the base64 alphabet. This option makes the first one
  // fail the decoding, so a damaged picture refuses the file.
  const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) throw Invalid{};
  return std::vector<uint8_t>(decoded.decoded.begin(), decoded.decoded.end());
}

PreparedItem ItemFrom(const Json& j) {
  const std::string kind = Text(j, "kind");
  if (kind == "box")
    return PreparedBox{RectFrom(j.at("rect")), Color(j, "fill"), FrameFrom(j.at("frame"))};
  if (kind == "picture")
    return PreparedPicture{RectFrom(j.at("rect")), BytesFrom(j), Boolean(j, "center"),
                           Text(j, "name")};
  if (kind == "line")
    return PreparedLine{Number(j, "x1"), Number(j, "y1"),    Number(j, "x2"),
                        Number(j, "y2"), Number(j, "width"), Color(j, "color")};
  if (kind != "text") throw Invalid{};
  PreparedText t;
  t.rect = RectFrom(j.at("rect"));
  // A line that is not a string makes get throw a Json::exception, which LoadPreparedReport
  // catches.
  for (const auto& line : Array(j, "lines"))
    t.lines.push_back(UnicodeString::fromUtf8(line.get<std::string>()));
  t.lineHeight = Number(j, "lineHeight");
  t.font = FontFrom(j.at("font"));
  t.hAlign = valueOf(kReportHAligns, Text(j, "hAlign"));
  t.vAlign = valueOf(kReportVAligns, Text(j, "vAlign"));
  t.clip = Boolean(j, "clip");
  t.name = Text(j, "name");
  return t;
}

PreparedReport ReportFrom(const Json& j) {
  // The tag and version are tested before anything else, so a foreign file stops here. An earlier
  // version is refused just like a later one.
  if (!j.is_object() || Text(j, "format") != kFormat || Integer(j, "version") != kVersion)
    throw Invalid{};
  PreparedReport report;
  report.name = Text(j, "name");
  report.page = PageFrom(j.at("page"));
  for (const auto& page : Array(j, "pages")) {
    PreparedPage& prepared = report.pages.emplace_back();
    for (const auto& item : Array(page, "items")) prepared.items.push_back(ItemFrom(item));
  }
  return report;
}

}  // namespace

void SavePreparedReport(const PreparedReport& report, const std::string& path) {
  // The whole text exists before the file is opened, so a failure in dump leaves the disk
  // untouched.
  const std::string text = ReportJson(report).dump(1);
  QSaveFile file(QString::fromStdString(path));
  // QSaveFile replaces the target only in commit. A failed open or a short write skips commit, and
  // the destructor then discards the temporary file.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit())
    throw Refused("No se pudo escribir el archivo ", path);
}

PreparedReport LoadPreparedReport(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // A folder at this path also counts as missing, since isFile is false for it.
  if (!QFileInfo(file).isFile()) throw Refused("No se encuentra el archivo ", path);
  if (!file.open(QIODevice::ReadOnly)) throw Refused("No se pudo leer el archivo ", path);
  const QByteArray text = file.readAll();
  // Both handlers are empty because they fall through to the one throw below. Invalid does not
  // derive from Json::exception, so each needs its own. An empty file ends here too, as a parse
  // error.
  try {
    return ReportFrom(Json::parse(text.begin(), text.end()));
  } catch (const Invalid&) {
  } catch (const Json::exception&) {
  }
  throw Refused("El archivo ", path, " no es un informe preparado válido");
}
