#pragma once
// The Colombian format settings for as long as an object lives (a test's local, or a
// fixture's member so that every test of the fixture runs with them); the process's
// settings come back when it goes.
// Thread rule: the format settings are the process's; user-interface thread only.

#include "platform/rtl/FormatSettings.h"

class ColombianSettings {
 public:
  ColombianSettings() : saved_(FormatSettings()) { FormatSettings() = ColombianFormatSettings(); }
  ColombianSettings(const ColombianSettings&) = delete;
  ColombianSettings& operator=(const ColombianSettings&) = delete;
  ~ColombianSettings() { FormatSettings() = saved_; }

 private:
  TFormatSettings saved_;
};
