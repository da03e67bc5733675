#pragma once
// SystemErrorText: why a file or a socket could not be used, from the C library's error
// number, in Spanish whatever the process's locale: a service runs under "C", and its
// administrator reads Spanish messages everywhere else. Numbers without a text of ours
// keep the C library's own.
// Thread rule: a function of its argument; safe from any thread.

#include <string>

#include "platform/rtl/RtlExport.h"

YRTL_EXPORT std::string SystemErrorText(int errorNumber);
