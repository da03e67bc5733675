#pragma once
// Wide text pointers, the first string form of the module boundary: NUL-terminated
// UTF-16 text that the receiver copies and never keeps or frees.
// Thread rule: free functions without state.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

// A copy of the text up to its NUL; null is the empty text.
YRTL_EXPORT UnicodeString FromWide(const char16_t* text);
