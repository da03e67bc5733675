#pragma once
// The transports the module's connection needs, reached whatever the host did: a host may
// register them itself (registering twice is harmless), and a host that only knows the
// module's entry points gets them from here. "http" and "https" live in the client library
// and are registered when missing; "local" is the embedded server's transport library,
// which lies beside the module file and is opened at run time, never linked, so that the
// module carries no server code.
// Thread rule: user-interface thread only.

#include "platform/rtl/UnicodeString.h"

// Makes `protocol` reachable when it is one of these three and has no factory yet. Any
// other protocol is left to the connection, which refuses what it cannot reach. Raises
// EDatabaseError when the embedded transport's library cannot be loaded.
void EnsureTransport(const UnicodeString& protocol);

// Closes the transport library that EnsureTransport opened, if any, removing its protocol;
// the network protocols stay. Requires: no connection of the module is left.
void ReleaseTransports() noexcept;
