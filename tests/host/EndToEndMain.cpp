// The end-to-end tests' program: chooses the window system before the run's QApplication
// (tests/support/QtTestApplication.h) starts. A run that wants the X server but has no
// display starts offscreen, and its tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/host/EndToEndPlatform.h"
#include "tests/support/QtTestApplication.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (const std::string display = XDisplay(); !display.empty()) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", display.c_str(), 1);
  } else if (WantsXServer()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  return RUN_ALL_TESTS();
}
