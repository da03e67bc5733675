#pragma once
// The keys a control's OnKeyDown names: virtual-key codes (the Windows values, so a letter
// or a digit is its upper-case character) and the modifiers held with them.
// Thread rule: constants and plain functions, any thread.

#include <cstdint>
#include <functional>
#include <set>

#include "platform/vcl/VclExport.h"

class TComponent;

constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;  // Page Up
constexpr uint16_t VK_NEXT = 0x22;   // Page Down
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_F1 = 0x70;  // F2 to F12 follow in order
constexpr uint16_t VK_F4 = 0x73;
constexpr uint16_t VK_F12 = 0x7B;

enum class TShift : uint8_t { ssShift, ssAlt, ssCtrl };
using TShiftState = std::set<TShift>;

// A key pressed in a control: its code and the modifiers. A handler that sets Key to 0
// swallows the key.
using TKeyEvent = std::function<void(TComponent* Sender, uint16_t& Key, const TShiftState& Shift)>;

// F4 or Alt+Down, with nothing else held: the keys that open a field's list of values, as
// they open a combo box's list.
YVCL_EXPORT bool IsDropDownKey(uint16_t key, const TShiftState& shift) noexcept;
