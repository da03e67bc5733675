#pragma once
// The `:NAME` placeholders of a statement text, in order of first appearance, without
// duplicates. Quoted strings and identifiers and `::` casts hold no placeholder.

#include <vector>

#include "platform/remote/RemoteExport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UnicodeString.h"

YREMOTE_EXPORT std::vector<UnicodeString> StatementParamNames(const UnicodeString& text);
