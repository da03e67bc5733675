// The Windows fonts that forms name resolve to installed metric-compatible faces.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include "platform/vcl/Application.h"

namespace {

// Checks that Qt resolves four common Windows font names, asked for at 10 points, to the
// Liberation family listed beside each one.
TEST(Fonts, FormFontsResolveToMetricCompatibleFaces) {
  Application->Initialize();
  const std::pair<const char*, const char*> cases[] = {
      {"MS Sans Serif", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  for (const auto& [named, installed] : cases) {
    SCOPED_TRACE(named);
    // QFont would just repeat the requested name; QFontInfo reports the family that was actually
    // matched.
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(named), 10)).family(),
              QString::fromLatin1(installed));
  }
}

}  // namespace
