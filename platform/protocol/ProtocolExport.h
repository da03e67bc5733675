#pragma once
// The export mark of yprotocol: what the server and the client library may use of it.

#define YPROTOCOL_EXPORT __attribute__((visibility("default")))
