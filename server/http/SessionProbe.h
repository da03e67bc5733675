#pragma once
// SessionProbe: checks a request's session on the served AppServer before the dispatcher
// decodes anything of the request's body, so that a caller without a valid session costs
// the server no parsing and no decoding of packets, change records or parameters.
//
// The AppServer calls have no session check of their own; every call of the server checks
// the session before anything else, so a method call no server offers answers the
// question: a session refusal (401) for a missing, expired or forged session, and the
// unknown method's refusal for a valid one. A server that cannot check the session now
// (its database busy or lost) answers with its own fault, which the request then gets.
// A session found valid stays valid for the rest of that second of the server's clock
// without another read of the database, so the call that follows pays nothing more.
// Thread rule: safe from several threads at once when the AppServer is.

#include <string>

#include "platform/remote/AppServer.h"

// Raises the server's refusal or fault when `token` names no valid session, or when the
// server cannot tell; returns when it does.
void CheckSession(AppServer& app, const std::string& token);
