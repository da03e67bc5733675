#pragma once
// The id a client makes for one change request: 128 random bits as 32 lower-case hex
// digits, so that the server applies the change once however often it is sent.
// Thread rule: safe from any thread.

#include <string>

#include "platform/remote/RemoteExport.h"

YREMOTE_EXPORT std::string NewRequestId();
