#pragma once
// ClientStatementLog: for tests only, the text of every client statement the server is
// asked to run, appended to the file the environment variable YANUVA_CLIENT_STATEMENT_LOG
// names (one JSON string a line), so that a test can check that every statement the module
// sends passes the statement checker. Without the variable it does nothing.
// Thread rule: safe from several threads at once.

#include <cstdio>
#include <mutex>

#include "platform/rtl/UnicodeString.h"

namespace zuvararu {

class ClientStatementLog {
 public:
  ClientStatementLog();
  ~ClientStatementLog();
  ClientStatementLog(const ClientStatementLog&) = delete;
  ClientStatementLog& operator=(const ClientStatementLog&) = delete;

  void note(const UnicodeString& text);

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;  // owned; guarded by mutex_ once open
};

}  // namespace zuvararu
