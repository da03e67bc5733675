#include "platform/vcl/Keys.h"

bool IsDropDownKey(uint16_t key, const TShiftState& shift) noexcept {
  if (key == VK_F4) return shift.empty();
  return key == VK_DOWN && shift == TShiftState{TShift::ssAlt};
}
