#pragma once
// What a clerk's programs remember between runs, per user: window places, grid columns,
// the last folders and choices of the dialogs. Kept with Qt's QSettings in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config) under the suite's organisation
// and application names, which are given here and nowhere else, so that the settings are
// the same whichever program (our host or another) loaded the module.
// A value never written, or one that cannot be read, reads as `fallback`: a lost or
// damaged file only means defaults. Keys are paths separated by "/" ("grid/ZUvAraru/DBGFrm").
// Thread rule: user-interface thread only.

#include <QString>
#include <QVariant>

#include "platform/vcl/VclExport.h"

namespace user_settings {
inline constexpr const char* kOrganization = "Yanuva";
inline constexpr const char* kApplication = "Plan Educacional";
}  // namespace user_settings

YVCL_EXPORT QVariant UserSetting(const QString& key, const QVariant& fallback = {});
// Written to the file before returning; an invalid QVariant() forgets the key.
YVCL_EXPORT void SetUserSetting(const QString& key, const QVariant& value);
