#include "platform/vcl/FontFaces.h"

#include <QFont>
#include <QString>

void InstallFontFaces() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  const struct {
    const char* named;
    const char* installed;
  } faces[] = {
      {"MS Sans Serif", "FreeSans"},
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  for (const auto& face : faces)
    QFont::insertSubstitution(QString::fromLatin1(face.named), QString::fromLatin1(face.installed));
}
