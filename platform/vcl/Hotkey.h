#pragma once
// Accelerator marks in captions: "&X" shows X underlined and makes Alt+X its shortcut;
// "&&" stands for one ampersand.
// Thread rule: plain functions, any thread.

#include "platform/rtl/UnicodeString.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/VclExport.h"

// The caption as read aloud or shown without accelerators: each "&" mark removed, "&&"
// kept as one "&". A lone "&" at the end is dropped.
YVCL_EXPORT UnicodeString StripHotkey(const UnicodeString& caption);
