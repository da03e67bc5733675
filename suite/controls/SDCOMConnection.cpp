/*
 * Compares the name and GUID reported in the session with the expected ones, ignoring case, and
 * raises an error when either differs.
 */
#include "suite/controls/SDCOMConnection.h"

#include "platform/rtl/StringUtils.h"

void SDCOMConnection::checkServer(const SessionInfo& session) {
  const UnicodeString name = UnicodeString::fromUtf8(session.serverName);
  const UnicodeString guid = UnicodeString::fromUtf8(session.serverGuid);
  // An empty expected value switches off that half of the check.
  const bool nameOk = ServerName.isEmpty() || SameText(name, ServerName);
  const bool guidOk = ServerGUID.isEmpty() || SameText(guid, ServerGUID);
  if (!nameOk || !guidOk)
    throw EDatabaseError(u"El servidor de aplicaciones " + name + u" " + guid +
                         u" no es el esperado (" + ServerName + u" " + ServerGUID + u")");
}
