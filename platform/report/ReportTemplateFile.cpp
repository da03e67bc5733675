// Report templates as JSON. Every member of the model has a key of the same name; enums are
// written as readable words and colours as integers. A missing key keeps the model's
// default; an unknown key, a value of the wrong type or an unknown word is refused with a
// message naming the source, the key's path and the value.

#include "platform/report/ReportTemplateFile.h"

#include <array>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/report/ReportModelJson.h"
#include "platform/report/ReportWords.h"
#include "platform/rtl/Exceptions.h"

namespace {

using Json = nlohmann::ordered_json;

template <typename E, size_t N>
using Names = ReportWordTable<E, N>;

// Each table serves both directions: the reader looks up the value of a word, the writer the word
// of a value. Changing a word therefore makes files that hold the old one unreadable, and a new
// enumerator needs an entry here and a larger count.
constexpr Names<ReportBandKind, 9> kBandKinds{{
    {ReportBandKind::PageHeader, "pageHeader"},
    {ReportBandKind::Title, "title"},
    {ReportBandKind::ColumnHeader, "columnHeader"},
    {ReportBandKind::MasterData, "masterData"},
    {ReportBandKind::Detail, "detail"},
    {ReportBandKind::Child, "child"},
    {ReportBandKind::Summary, "summary"},
    {ReportBandKind::GroupFooter, "groupFooter"},
    {ReportBandKind::PageFooter, "pageFooter"},
}};
constexpr Names<ReportObjectKind, 4> kObjectKinds{{
    {ReportObjectKind::Text, "text"},
    {ReportObjectKind::Picture, "picture"},
    {ReportObjectKind::Line, "line"},
    {ReportObjectKind::Shape, "shape"},
}};

constexpr Names<ReportStretch, 3> kStretches{{
    {ReportStretch::None, "none"},
    {ReportStretch::Actual, "actual"},
    {ReportStretch::MaxHeight, "maxHeight"},
}};
constexpr Names<ReportShift, 3> kShifts{{
    {ReportShift::Never, "never"},
    {ReportShift::Always, "always"},
    {ReportShift::WhenOverlap, "whenOverlap"},
}};

// Reads one JSON object into a model struct, key by key, and refuses keys it was not asked
// for. `path` is where the object sits in the file ("bands[2].objects[0]").
class Reader {
 public:
  // An empty path marks the root, which messages call "el documento". Any other value that is not
  // an object, null included, is refused under its path.
  Reader(const std::string& source, const Json& json, std::string path)
      : source_(source), json_(json), path_(std::move(path)) {
    if (!json_.is_object())
      fail(path_.empty() ? "el documento" : "la clave '" + path_ + "'", "un objeto");
  }

  // Whole numbers pass too, so 10 reads as 10.0. An explicit null is not the same as a missing
  // key: it is refused as a wrong type.
  void number(const char* key, double& out) {
    if (const Json* v = take(key)) {
      if (!v->is_number()) fail(keyText(key), "un número");
      out = v->get<double>();
    }
  }
  // Stricter than number(): 1.0 is refused, because the JSON library stores it as a floating-point
  // value.
  void integer(const char* key, int& out) {
    if (const Json* v = take(key)) {
      if (!v->is_number_integer()) fail(keyText(key), "un número entero");
      out = v->get<int>();
    }
  }
  // Takes the plain integer that the writer puts out; 536870911, for example, reads back as
  // clNoFill (0x1FFFFFFF).
  void color(const char* key, TColor& out) {
    if (const Json* v = take(key)) {
      if (!v->is_number_integer()) fail(keyText(key), "un color (número entero)");
      out = static_cast<TColor>(v->get<int64_t>());
    }
  }
  void boolean(const char* key, bool& out) {
    if (const Json* v = take(key)) {
      if (!v->is_boolean()) fail(keyText(key), "verdadero o falso");
      out = v->get<bool>();
    }
  }
  void text(const char* key, std::string& out) {
    if (const Json* v = take(key)) {
      if (!v->is_string()) fail(keyText(key), "un texto");
      out = v->get<std::string>();
    }
  }
  // Matches the word against the table and leaves `out` untouched on failure. For an unknown
  // "stretch" the message ends with the accepted words in table order: "none, actual, maxHeight".
  template <typename E, size_t N>
  void word(const char* key, const Names<E, N>& names, E& out) {
    if (const Json* v = take(key)) {
      if (!v->is_string()) fail(keyText(key), "un texto");
      const auto given = v->get<std::string>();
      if (const auto value = ReportValueOf(names, given)) {
        out = *value;
        return;
      }
      std::string known;
      for (const auto& [e, name] : names) known += (known.empty() ? "" : ", ") + std::string(name);
      throw Exception(UnicodeString::fromUtf8(prefix() + keyText(key) +
                                              " tiene el valor desconocido \"" + given +
                                              "\" (se conocen: " + known + ")"));
    }
  }
  // Reads a nested object through its own Reader, so its keys are tracked apart from the parent's.
  // finish() has to follow `read`, since only then is it known which keys were asked for.
  void object(const char* key, const std::function<void(Reader&)>& read) {
    if (const Json* v = take(key)) {
      Reader inner(source_, *v, childPath(key));
      read(inner);
      inner.finish();
    }
  }
  // Calls `readItem` once per element, in file order, so the model keeps the order of the file; an
  // empty list calls nothing. The index goes into the path, as in "bands[2]", so that a message
  // points at the exact element.
  void list(const char* key, const std::function<void(Reader&)>& readItem) {
    if (const Json* v = take(key)) {
      if (!v->is_array()) fail(keyText(key), "una lista");
      for (size_t i = 0; i < v->size(); ++i) {
        Reader inner(source_, (*v)[i], childPath(key) + "[" + std::to_string(i) + "]");
        readItem(inner);
        inner.finish();
      }
    }
  }

  // Refuses any key of the object that no reader call asked for.
  void finish() const {
    // Walks the keys present in the JSON, not those asked for, so missing optional keys pass.
    // Calling this before the last read would refuse valid keys.
    for (const auto& [key, value] : json_.items()) {
      if (!taken_.contains(key)) {
        throw Exception(UnicodeString::fromUtf8(prefix() + keyText(key) + " no se conoce"));
      }
    }
  }

 private:
  // Records the key even when it is absent, then returns a pointer into the parsed document, or
  // null when there is nothing to read. Every typed reader goes through here; a lookup that
  // bypassed it would make finish() refuse the key.
  const Json* take(const char* key) {
    taken_.insert(key);
    auto it = json_.find(key);
    return it == json_.end() ? nullptr : &*it;
  }
  // Joins with a dot except at the root: "objects" under "bands[2]" gives "bands[2].objects",
  // while "bands" at the root stays "bands".
  std::string childPath(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }
  std::string keyText(std::string_view key) const { return "la clave '" + childPath(key) + "'"; }
  std::string prefix() const { return source_ + ": "; }
  [[noreturn]] void fail(const std::string& what, const char* expected) const {
    throw Exception(UnicodeString::fromUtf8(prefix() + what + " debe ser " + expected));
  }

  // Held by reference: the source text and the parsed document must outlive the reader. parse()
  // keeps both alive until reading ends.
  const std::string& source_;
  const Json& json_;
  std::string path_;
  std::set<std::string> taken_;
};

// Fields start from the model's defaults, so a font given as {"bold": true} stays Arial at 10
// points.
void readFont(Reader& r, ReportFont& f) {
  r.text("family", f.family);
  r.number("points", f.points);
  r.boolean("bold", f.bold);
  r.boolean("italic", f.italic);
  r.boolean("underline", f.underline);
  r.color("color", f.color);
}

// Shared by objects and bands, whose frames have the same keys.
void readFrame(Reader& r, ReportFrame& f) {
  r.boolean("left", f.left);
  r.boolean("top", f.top);
  r.boolean("right", f.right);
  r.boolean("bottom", f.bottom);
  r.number("width", f.width);
  r.color("color", f.color);
}

// The keys here and in objectJson must stay in step: one written there but not read here would
// make finish() refuse the files this code itself writes.
void readObject(Reader& r, ReportObject& o) {
  r.text("name", o.name);
  r.word("kind", kObjectKinds, o.kind);
  r.number("left", o.left);
  r.number("top", o.top);
  r.number("width", o.width);
  r.number("height", o.height);
  r.text("text", o.text);
  r.text("dataSet", o.dataSet);
  r.text("dataField", o.dataField);
  r.text("displayFormat", o.displayFormat);
  r.object("font", [&](Reader& inner) { readFont(inner, o.font); });
  r.word("hAlign", kReportHAligns, o.hAlign);
  r.word("vAlign", kReportVAligns, o.vAlign);
  r.boolean("wordWrap", o.wordWrap);
  r.boolean("autoWidth", o.autoWidth);
  r.word("stretch", kStretches, o.stretch);
  r.word("shift", kShifts, o.shift);
  r.object("frame", [&](Reader& inner) { readFrame(inner, o.frame); });
  r.color("fill", o.fill);
  r.number("penWidth", o.penWidth);
  r.color("penColor", o.penColor);
  r.boolean("centerPicture", o.centerPicture);
}

// `dataSet` and `child` are kept as plain names; nothing here looks up the band or dataset they
// refer to.
void readBand(Reader& r, ReportBand& b) {
  r.text("name", b.name);
  r.word("kind", kBandKinds, b.kind);
  r.number("height", b.height);
  r.text("dataSet", b.dataSet);
  r.text("child", b.child);
  r.boolean("canGrow", b.canGrow);
  r.color("fill", b.fill);
  r.object("frame", [&](Reader& inner) { readFrame(inner, b.frame); });
  // The reference from emplace_back is used only while its own item is read, before the next item
  // can make the vector reallocate.
  r.list("objects", [&](Reader& inner) { readObject(inner, b.objects.emplace_back()); });
}

// `landscape` is only a flag here: width and height are taken as written and not swapped.
void readPage(Reader& r, ReportPage& p) {
  r.number("width", p.width);
  r.number("height", p.height);
  r.number("marginLeft", p.marginLeft);
  r.number("marginTop", p.marginTop);
  r.number("marginRight", p.marginRight);
  r.number("marginBottom", p.marginBottom);
  r.boolean("landscape", p.landscape);
  r.integer("paperCode", p.paperCode);
}

// A missing value and an empty one give the same result, an empty string.
void readVariable(Reader& r, ReportVariable& v) {
  r.text("name", v.name);
  r.text("category", v.category);
  r.text("value", v.value);
}

// Fills a default template from the document, so "{}" yields a Letter page without bands. Any
// failure throws, and the partly filled template is dropped with it.
ReportTemplate parse(const std::string& json, const std::string& source) {
  Json document;
  try {
    document = Json::parse(json);
  } catch (const Json::parse_error& e) {
    // Syntax errors are turned into the application's own exception type, with the byte position
    // the parser reports.
    throw Exception(UnicodeString::fromUtf8(source + ": el texto no es JSON válido (byte " +
                                            std::to_string(e.byte) + ")"));
  }
  ReportTemplate layout;
  Reader r(source, document, "");
  r.text("name", layout.name);
  r.text("title", layout.title);
  r.boolean("printIfEmpty", layout.printIfEmpty);
  r.boolean("pageHeaderOnFirst", layout.pageHeaderOnFirst);
  r.boolean("pageFooterOnLast", layout.pageFooterOnLast);
  r.object("page", [&](Reader& inner) { readPage(inner, layout.page); });
  r.list("variables", [&](Reader& inner) { readVariable(inner, layout.variables.emplace_back()); });
  r.list("bands", [&](Reader& inner) { readBand(inner, layout.bands.emplace_back()); });
  // Unknown keys at the root are reported last, after the errors of everything nested.
  r.finish();
  return layout;
}

// A braced list of pairs that each start with a string becomes a JSON object, and ordered_json
// keeps the pairs in this order, which is the order in the file.
Json objectJson(const ReportObject& o) {
  return {{"name", o.name},
          {"kind", ReportWordOf(kObjectKinds, o.kind)},
          {"left", o.left},
          {"top", o.top},
          {"width", o.width},
          {"height", o.height},
          {"text", o.text},
          {"dataSet", o.dataSet},
          {"dataField", o.dataField},
          {"displayFormat", o.displayFormat},
          {"font", ReportFontJson(o.font)},
          {"hAlign", ReportWordOf(kReportHAligns, o.hAlign)},
          {"vAlign", ReportWordOf(kReportVAligns, o.vAlign)},
          {"wordWrap", o.wordWrap},
          {"autoWidth", o.autoWidth},
          {"stretch", ReportWordOf(kStretches, o.stretch)},
          {"shift", ReportWordOf(kShifts, o.shift)},
          {"frame", ReportFrameJson(o.frame)},
          {"fill", o.fill},
          {"penWidth", o.penWidth},
          {"penColor", o.penColor},
          {"centerPicture", o.centerPicture}};
}

Json bandJson(const ReportBand& b) {
  // Made an array explicitly: a default Json is null, and a band without objects would then be
  // written as null, which list() refuses.
  Json objects = Json::array();
  for (const auto& o : b.objects) objects.push_back(objectJson(o));
  return {{"name", b.name},
          {"kind", ReportWordOf(kBandKinds, b.kind)},
          {"height", b.height},
          {"dataSet", b.dataSet},
          {"child", b.child},
          {"canGrow", b.canGrow},
          {"fill", b.fill},
          {"frame", ReportFrameJson(b.frame)},
          {"objects", std::move(objects)}};
}

}  // namespace

// Reads the whole file before parsing. The path goes into `source`, so that every message about
// the content names the file.
ReportTemplate LoadReportTemplate(const std::string& path) {
  const std::string source = "La plantilla de informe '" + path + "'";
  // Binary mode keeps the bytes as stored, so the byte position in a syntax error matches the
  // file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception(UnicodeString::fromUtf8(source + " no se puede abrir"));
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), source);
}

// With no file to name, messages carry only the general description.
ReportTemplate ParseReportTemplate(const std::string& json) {
  return parse(json, "La plantilla de informe");
}

// Writes each member even when it equals its default, so a saved template does not change if the
// model's defaults do.
std::string ReportTemplateToJson(const ReportTemplate& layout) {
  // An explicit array for the same reason as a band's objects: without variables it must be
  // written as [], not null.
  Json variables = Json::array();
  for (const auto& v : layout.variables) {
    variables.push_back({{"name", v.name}, {"category", v.category}, {"value", v.value}});
  }
  Json bands = Json::array();
  for (const auto& b : layout.bands) bands.push_back(bandJson(b));
  const Json document = {{"name", layout.name},
                         {"title", layout.title},
                         {"printIfEmpty", layout.printIfEmpty},
                         {"pageHeaderOnFirst", layout.pageHeaderOnFirst},
                         {"pageFooterOnLast", layout.pageFooterOnLast},
                         {"page", ReportPageJson(layout.page)},
                         {"variables", std::move(variables)},
                         {"bands", std::move(bands)}};
  // Indents by two spaces and ends with a line break. The strings must be valid UTF-8, or dump
  // throws the JSON library's own exception.
  return document.dump(2) + "\n";
}
