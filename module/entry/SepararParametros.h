#pragma once
// The host's extra-parameter text cut into items: blanks separate, double quotes group an
// item holding blanks, and the first item beginning with AND (any letter case) is kept
// apart as the text's remainder. Thread rule: user-interface thread only.

#include "platform/rtl/StringList.h"
#include "platform/rtl/UnicodeString.h"

// Splits `text` into `items` (which the caller gives empty) and rewrites `text` in place to
// the first item of the text whose upper-cased form begins with "AND" (all such items
// leave the list), or to the empty text when there is none.
//
// Items keep their order; an item may be empty (leading blanks of the whole text give one
// empty first item; a quote with nothing before the next one gives one too). A double
// quote after the start of an item drops the item's first character and ends the item at
// the quote. Texts longer than the classic limit of 32767 characters are split completely,
// by the same rules: positions here are not bounded by that limit, and nothing is read past
// the end of the text.
void SplitParameterText(UnicodeString& text, TStringList& items);

// SplitParameterText into a new list that becomes gSlParams. An earlier list is neither
// freed nor reused here; the base library owns every one of them.
void SepararParametros(UnicodeString& T);
