#pragma once
// The QApplication of a test program, as a host has one: made before the first test and
// gone before exit, while Qt's own globals still exist. Including this header in any file
// of a program gives the program one, however many of its files include it.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

class QtTestApplication : public testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

 private:
  // QApplication keeps these: they outlive it.
  inline static int argc_ = 1;
  inline static char name_[] = "test";
  inline static char* argv_[] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// One registration per program: an inline variable is initialised once.
[[maybe_unused]] inline testing::Environment* const kQtTestApplication =
    testing::AddGlobalTestEnvironment(new QtTestApplication);
