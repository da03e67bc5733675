#pragma once
// Shared by the builder's tests: the application the text measure needs, in-memory
// datasets, small templates built in code, and finders over a built report's items.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportBuilder.h"
#include "platform/report/ReportTemplate.h"
#include "platform/vcl/Application.h"

// Every builder test needs the application's fonts.
class ReportBuilderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
};

inline Variant Text(const std::string& utf8) {
  return Variant(AnsiString::fromUnicode(UnicodeString::fromUtf8(utf8)));
}

// A dataset of one text field NAME with the given rows.
inline std::unique_ptr<TClientDataSet> NamesDataSet(const std::vector<std::string>& names) {
  DataPacket packet;
  packet.fields = {{"NAME", TFieldType::ftString, 200, false}};
  for (const auto& name : names) packet.values.push_back(Text(name));
  auto ds = std::make_unique<TClientDataSet>(nullptr);
  ds->setData(packet);
  return ds;
}

inline std::unique_ptr<TClientDataSet> CountedDataSet(int rows) {
  std::vector<std::string> names;
  for (int i = 1; i <= rows; ++i) names.push_back("Registro " + std::to_string(i));
  return NamesDataSet(names);
}

inline ReportObject TextObject(std::string name, std::string text, double left, double top,
                               double width, double height) {
  ReportObject o;
  o.name = std::move(name);
  o.text = std::move(text);
  o.left = left;
  o.top = top;
  o.width = width;
  o.height = height;
  return o;
}

inline ReportBand Band(std::string name, ReportBandKind kind, double height,
                       std::vector<ReportObject> objects = {}) {
  ReportBand b;
  b.name = std::move(name);
  b.kind = kind;
  b.height = height;
  b.objects = std::move(objects);
  return b;
}

// Letter, 10 mm margins: 259.4 mm of printable height.
inline ReportTemplate LetterTemplate(std::vector<ReportBand> bands) {
  ReportTemplate t;
  t.name = "Prueba";
  t.bands = std::move(bands);
  return t;
}

inline std::vector<const PreparedText*> TextsOn(const PreparedPage& page) {
  std::vector<const PreparedText*> found;
  for (const auto& item : page.items) {
    if (const auto* t = std::get_if<PreparedText>(&item)) found.push_back(t);
  }
  return found;
}

inline std::vector<const PreparedText*> TextsNamed(const PreparedPage& page,
                                                   const std::string& name) {
  std::vector<const PreparedText*> found;
  for (const auto* t : TextsOn(page)) {
    if (t->name == name) found.push_back(t);
  }
  return found;
}

// The only text of that name on the page; fails the test when there is not exactly one.
inline const PreparedText& OnlyText(const PreparedPage& page, const std::string& name) {
  const auto found = TextsNamed(page, name);
  if (found.size() != 1) {
    ADD_FAILURE() << found.size() << " texts named " << name;
    static const PreparedText none;
    return none;
  }
  return *found.front();
}

inline std::string Joined(const PreparedText& text) {
  std::string all;
  for (const auto& line : text.lines) all += (all.empty() ? "" : "|") + line.toUtf8();
  return all;
}

template <typename T>
std::vector<const T*> ItemsOf(const PreparedPage& page) {
  std::vector<const T*> found;
  for (const auto& item : page.items) {
    if (const auto* t = std::get_if<T>(&item)) found.push_back(t);
  }
  return found;
}
