#pragma once
// ErrorAnswer: the HTTP status and the user's text of a failure raised by the application
// server, so that a client, a proxy and a monitor each see what kind of failure it was.
//   401  a failed sign-on, or a session that is missing, expired or forged
//   403  a company the user may not use, or credentials of another user than the session's
//   409  a stale change, a taken number or a request id already applied to another change
//        (the refusal's reason kept for the client)
//   422  any other refusal meant for the user (a value missing or too long, a statement the
//        provider does not allow): the request was understood and refused
//   503  the database is busy (locked) or its connection was lost
//   507  the server's disk is full
//   500  anything else, with the generic text; the fault's own text only in `logged`
// The core marks only a taken number and a stale change with a reason; the others are told
// apart by the core's texts (server_text) and, for storage failures that reach this layer as
// internal faults, by the database driver's text.
// Thread rule: pure functions.

#include <exception>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "server/http/HttpApiExport.h"

namespace zuvararu::http {

struct ZUVARARU_HTTP_API_EXPORT ErrorAnswer {
  int status = 500;
  UnicodeString message;  // for the user
  std::string reason;     // machine-readable, for the client; often empty
  std::string logged;     // for the log only: the message and the fault's own detail

  // The answer to a refusal or a fault raised while serving a request.
  static ErrorAnswer of(const EDatabaseError& error);
  static ErrorAnswer of(const std::exception& fault);
};

}  // namespace zuvararu::http
