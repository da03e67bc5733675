#pragma once
// A fixture that runs each test with the Colombian format settings and restores the
// process's settings afterwards.

#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"

class ColombianSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = FormatSettings();
    FormatSettings() = ColombianFormatSettings();
  }
  void TearDown() override { FormatSettings() = saved_; }

 private:
  TFormatSettings saved_;
};
