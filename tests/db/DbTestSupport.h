#pragma once
// Small datasets for the dataset tests: a three-row employee packet and a one-value dataset.

#include <gtest/gtest.h>

#include "platform/db/TClientDataSet.h"

inline Variant Text(const char* utf8) {
  return Variant(AnsiString::fromUnicode(UnicodeString::fromUtf8(utf8)));
}

// ID integer (required), NAME text 10, SALARY float; rows 1 Ana, 2 Beto, 3 Carla.
inline DataPacket EmployeePacket() {
  DataPacket p;
  p.fields = {{"ID", TFieldType::ftInteger, 0, true},
              {"NAME", TFieldType::ftString, 10, false},
              {"SALARY", TFieldType::ftFloat, 0, false}};
  p.values = {Variant(int32_t(1)), Text("Ana"),   Variant(100.0),
              Variant(int32_t(2)), Text("Beto"),  Variant(200.0),
              Variant(int32_t(3)), Text("Carla"), Variant::Null()};
  return p;
}

// A dataset open on one column F of `type` whose one row holds `value`.
class OneValue {
 public:
  OneValue(TFieldType type, const Variant& value) : ds(nullptr) {
    DataPacket p;
    p.fields = {{"F", type, 0, false}};
    p.values = {value};
    ds.setData(p);
    field = ds.FieldByName("F");
  }
  // Runs `check` browsing the row, then editing it: the two read different copies.
  template <typename F>
  void browsingThenEditing(F&& check) {
    check();
    ds.Edit();
    ASSERT_EQ(ds.State(), TDataSetState::dsEdit);
    check();
  }
  TClientDataSet ds;
  TField* field;
};
