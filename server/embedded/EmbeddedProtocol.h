#pragma once
// The embedded transport: a connection whose protocol is "local" reaches the server core in
// the same process, with no network between them. It joins the server's library to the
// client's protocol registry, so that neither of the two needs the other.
// Thread rule: like RegisterAppServerProtocol, safe from any thread.

#include "server/embedded/EmbeddedExport.h"

namespace zuvararu::embedded {

// Registers protocol "local": the server argument is the path of an SQLite file, created
// with the schema and the demo data on first use. A host that links this library calls it
// once at start-up; a process that opens the library at run time calls the library's
// transport entry point, yanuva_register_transport (platform/remote/TransportLibrary.h),
// which does the same.
ZUVARARU_EMBEDDED_EXPORT void RegisterEmbeddedProtocol();

}  // namespace zuvararu::embedded
