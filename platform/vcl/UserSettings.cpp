#include "platform/vcl/UserSettings.h"

#include <QSettings>

namespace {

// Each use reads through Qt's cache of the file; nothing is held between uses, so a
// library unloaded and loaded again finds what it wrote.
QSettings Open() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                   QString::fromUtf8(user_settings::kOrganization),
                   QString::fromUtf8(user_settings::kApplication));
}

}  // namespace

QVariant UserSetting(const QString& key, const QVariant& fallback) {
  const QSettings settings = Open();
  return settings.value(key, fallback);
}

void SetUserSetting(const QString& key, const QVariant& value) {
  QSettings settings = Open();
  if (value.isValid())
    settings.setValue(key, value);
  else
    settings.remove(key);
  settings.sync();
}
