#pragma once
// A real application server on a fresh database of a back-end ("sqlite" or
// "postgresql"), reached in-process through the protocol "controls-direct": companies 7,
// 8 and 9, plans 1 and 2 of company 7 and plan 1 of company 9, programs with help paths
// (type "A" may open three of them, type "B" the concepts only),
// and user ANA (type "A", companies 7 and 8) signed on through an SDCOMConnection. The
// current company (the Application's Tag) is 7.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "suite/controls/SClientDataSet.h"
#include "suite/controls/SDCOMConnection.h"
#include "tests/support/TestDatabase.h"

class PlanServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The plans of `company` through the plan provider, open, on the first plan.
  SClientDataSet& openPlans(int company);
  // Company 7's plans with the first one's company turned into `company` on the client (a
  // record the user may hold although the server would not show it): edited, not posted.
  SClientDataSet& holdPlanOf(int company);

  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<SDCOMConnection> connection_;
  std::unique_ptr<SClientDataSet> plans_;
};
