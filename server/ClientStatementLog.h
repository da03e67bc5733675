#pragma once
// ClientStatementLog: for tests only, every client statement the server is asked to run,
// appended to the file the environment variable YANUVA_CLIENT_STATEMENT_LOG names, one JSON
// object a line: {"provider": "DtsPTemporal", "request": "query" or "change", "text": "..."},
// so that a test can check that every statement the module sends passes the statement
// checker. Without the variable it does nothing.
// Thread rule: safe from several threads and several processes at once: each line is one
// write() to a file opened for appending, so lines of concurrent writers never mix.

#include <string>

#include "platform/rtl/UnicodeString.h"
#include "server/ClientStatement.h"

namespace zuvararu {

class ClientStatementLog {
 public:
  ClientStatementLog();
  ~ClientStatementLog();
  ClientStatementLog(const ClientStatementLog&) = delete;
  ClientStatementLog& operator=(const ClientStatementLog&) = delete;

  void note(const std::string& provider, ClientRequest request, const UnicodeString& text);

 private:
  int file_ = -1;  // owned; -1 when not logging
};

}  // namespace zuvararu
