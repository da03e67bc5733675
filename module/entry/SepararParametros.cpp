/*
 * Hands the splitter the session's new list; T is rewritten in place.
 */
#include "module/entry/SepararParametros.h"
#include "suite/base/SessionGlobals.h"

void SepararParametros(UnicodeString& T) { SplitParameterText(T, *NewSessionParams()); }
