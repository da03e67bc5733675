#pragma once
// The host's client text "VERSION;DATE" cut into its two pieces.
// Thread rule: any thread (pure function).

#include "platform/rtl/UnicodeString.h"

struct ClientVersion {
  UnicodeString version;  // before the first ";"
  UnicodeString date;     // between the first ";" and a second one (or the end)
};

// A second ";" and everything after it are dropped. A text without ";" is all version
// with an empty date; the empty text gives two empty pieces. Pieces are not trimmed.
ClientVersion SplitClientVersion(const UnicodeString& text);
