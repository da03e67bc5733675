#pragma once
// A server on a fresh database of each back-end, with a small fixture of the suite's
// tables (companies 7, 8 and 9; user ANA of type "A" with companies 7 and 8, LUIS of
// type "C" with company 8) and a clock the tests move.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "server/AppServerCore.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"

// Variant is a platform type: its printer for the tests' messages lives beside it, where
// GoogleTest looks for it.
void PrintTo(const Variant& value, std::ostream* out);

namespace zuvararu {

Variant Text(const char* utf8);
Variant Small(int value);
Variant Int(int value);
Variant Float(double value);
Variant Null();
Variant DateOf(int year, int month, int day);

class ServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  std::string signOn(const std::string& user, const std::string& password);
  DataPacket get(const std::string& provider, const std::string& text,
                 std::vector<ParamValue> params = {});

  std::unique_ptr<TestDatabase> db_;
  int64_t now_ = 1'700'000'000;
  std::unique_ptr<AppServer> server_;
  std::string token_;
};

}  // namespace zuvararu
