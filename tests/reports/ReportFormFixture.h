#pragma once
// Shared by the report forms' tests: the application, and a stand-in data module
// "DtmNmPledu" holding an in-memory plan dataset "QrzUvAraru" of two plans, registered
// as the root the plan report form binds to by name, and a company of the shape of the
// master form's QryEmpresa.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/report/ReportBuilder.h"
#include "platform/vcl/Application.h"

class ReportFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }

  // The plan dataset's fields, in the order a plan's values are given.
  static const std::vector<const char*>& planFields();

  // Makes the data module and its plans, two sample plans unless `plans` are given (each
  // its values in the order of planFields()); the form made afterwards finds them.
  void makeDataModule();
  void makeDataModule(const std::vector<std::vector<const char*>>& plans);

  // The plans and the company under the names the form's layout uses.
  ReportInputs planInputs();

  std::unique_ptr<TComponent> dataModule_;
  std::unique_ptr<TClientDataSet> company_;
  TClientDataSet* plans_ = nullptr;  // owned by dataModule_
};
