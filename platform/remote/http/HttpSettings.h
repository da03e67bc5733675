#pragma once
// The HTTP client's settings from the environment (YANUVA_*), in one table: each with its
// default and what it means. The table serves the check a host makes at start (a malformed
// value stops the program, naming the setting), its help, and the reading of the options.
// Thread rule: the table is constant; the functions read the environment and may run on
// any thread while nobody changes it.

#include <span>
#include <string>

#include "platform/remote/RemoteExport.h"
#include "platform/remote/http/HttpClientOptions.h"

namespace yanuva::transport {

struct HttpSetting {
  const char* name;
  long defaultMilliseconds;  // a time's default; 0 for a file
  const char* meaning;       // for the help
};

YREMOTE_EXPORT std::span<const HttpSetting> HttpSettings();

// The message naming the first malformed setting of the environment ("El ajuste
// <name>="<value>" no es válido: debe ser ..."), or empty when every setting given is well
// formed. An empty value is no value: the default stands.
YREMOTE_EXPORT std::string MalformedHttpSetting();

// The options of a client of `server`, with the settings of the environment applied; a
// malformed setting raises EDatabaseError with the message of MalformedHttpSetting.
YREMOTE_EXPORT HttpClientOptions HttpClientOptionsFor(const std::string& server, bool tls);

}  // namespace yanuva::transport
