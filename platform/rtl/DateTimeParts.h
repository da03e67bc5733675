#pragma once
// One value's calendar date and time of day, as DecodeDate and DecodeTime give them.

struct DateTimeParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  bool hasTime() const { return hour != 0 || minute != 0 || second != 0 || millisecond != 0; }
};
