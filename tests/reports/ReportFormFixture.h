#pragma once
// Shared by the report forms' tests: the application, and a stand-in data module
// "DtmNmPledu" holding an in-memory plan dataset "QrzUvAraru" of two plans, registered
// as the root the plan report form binds to by name, and a company of the shape of the
// master form's QryEmpresa.

#include <gtest/gtest.h>

#include <memory>

#include "platform/db/TClientDataSet.h"
#include "platform/report/ReportBuilder.h"
#include "platform/vcl/Application.h"

class ReportFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }

  // Makes the data module and its plans; the form made afterwards finds them.
  void makeDataModule();

  // The plans and the company under the names the form's layout uses.
  ReportInputs planInputs();

  std::unique_ptr<TComponent> dataModule_;
  std::unique_ptr<TClientDataSet> company_;
  TClientDataSet* plans_ = nullptr;  // owned by dataModule_
};
