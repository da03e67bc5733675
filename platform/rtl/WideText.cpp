/*
 * Turns a wide text pointer into a UnicodeString through its constructor.
 */
#include "platform/rtl/WideText.h"

UnicodeString FromWide(const char16_t* text) { return UnicodeString(text); }
