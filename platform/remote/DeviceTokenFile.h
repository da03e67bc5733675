#pragma once
// The device tokens this workstation was given (SessionInfo::deviceToken), one per user and
// server, kept in a file of the clerk's own: "$XDG_CONFIG_HOME/Yanuva/Plan Educacional
// devices" (XDG_CONFIG_HOME: else ~/.config), mode 0600 in a folder of mode 0700, beside the
// suite's user settings. Each line is "<server>\t<USER>\t<token>", <server> the connection's
// protocol, server and alias. A token is a secret of the workstation: the file is replaced
// whole (written beside it, then renamed), never left readable by others.
// A missing or damaged file, or one that cannot be written, only means a sign-on without
// a token: nothing here raises.
// Thread rule: user-interface thread only (one writer at a time in one process).

#include <string>

#include "platform/remote/RemoteExport.h"

// The token kept for `user` on `server`; empty when there is none.
YREMOTE_EXPORT std::string KeptDeviceToken(const std::string& server, const std::string& user);
// Keeps `token` for `user` on `server`, in place of the one kept before.
YREMOTE_EXPORT void KeepDeviceToken(const std::string& server, const std::string& user,
                                    const std::string& token);
// The file's path.
YREMOTE_EXPORT std::string DeviceTokenFilePath();
