#pragma once
// Private to the report engine: the model's parts that both its file formats write the
// same way (the template file and the prepared-report file), each as a JSON object with a
// key per member.
// Thread rule: any thread.

#include <nlohmann/json.hpp>

#include "platform/report/ReportTemplate.h"

inline nlohmann::ordered_json ReportFontJson(const ReportFont& f) {
  return {{"family", f.family}, {"points", f.points},       {"bold", f.bold},
          {"italic", f.italic}, {"underline", f.underline}, {"color", f.color}};
}

inline nlohmann::ordered_json ReportFrameJson(const ReportFrame& f) {
  return {{"left", f.left},     {"top", f.top},     {"right", f.right},
          {"bottom", f.bottom}, {"width", f.width}, {"color", f.color}};
}

inline nlohmann::ordered_json ReportPageJson(const ReportPage& p) {
  return {
      {"width", p.width},         {"height", p.height},           {"marginLeft", p.marginLeft},
      {"marginTop", p.marginTop}, {"marginRight", p.marginRight}, {"marginBottom", p.marginBottom},
      {"landscape", p.landscape}, {"paperCode", p.paperCode}};
}
