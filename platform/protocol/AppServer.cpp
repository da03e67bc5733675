/*
 * Defines the AppServer destructor out of line, in one place.
 */
#include "platform/protocol/AppServer.h"

AppServer::~AppServer() = default;
