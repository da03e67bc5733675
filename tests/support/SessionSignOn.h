#pragma once
// The sign-on data a load stores in the session globals, for the programs that create
// the data module and the main window without the entry points (tests, benchmarks, the
// plan poster): the main window signs on with them at creation.
// Thread rule: user-interface thread only.

#include <string>

#include "platform/rtl/UnicodeString.h"
#include "suite/base/SessionGlobals.h"

inline void SetSessionSignOn(const UnicodeString& protocol, const UnicodeString& server,
                             const UnicodeString& user, const UnicodeString& password,
                             int company) {
  gStProtocolo = protocol;
  gStParSrv = server;
  gStAliasCnx = u"YANUVA";
  gStParUsu = user;
  gStParPas = password;
  gStParEmp = UnicodeString::fromUtf8(std::to_string(company));
}
