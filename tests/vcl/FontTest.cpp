// The Windows fonts that forms name resolve to installed faces of nearly the same measures.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>

#include "platform/vcl/Application.h"

namespace {

TEST(Fonts, FormFontsResolveToTheFacesOfTheirMeasures) {
  Application->Initialize();
  const std::pair<const char*, const char*> cases[] = {
      {"MS Sans Serif", "FreeSans"},
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  for (const auto& [named, installed] : cases) {
    SCOPED_TRACE(named);
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(named), 10)).family(),
              QString::fromLatin1(installed));
  }
}

// Captions as wide as MS Sans Serif at 11 pixels draws them (the width a form's auto-sized
// label was given for each): the face that stands in draws each within 2 pixels more and
// none narrower by more than 1, with a line of at most 13 pixels.
TEST(Fonts, MsSansSerifCaptionsKeepTheirWidths) {
  Application->Initialize();
  const std::pair<const char*, int> captions[] = {
      {"Campo", 33},
      {"Busqueda Incremental", 106},
      {"Busqueda por Valor", 93},
      {"Nro. Contrato", 64},
      {"Identificación", 63},
      {"Nombres", 43},
      {"Apellidos", 44},
      {"Cod. Interno", 58},
      {"Secuencial", 53},
      {"Fecha de Pago", 72},
      {"Código", 33},
      {"Nombre", 37},
      {"Indicador", 44},
  };
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  const QFontMetrics metrics(font);
  EXPECT_LE(metrics.height(), 13);
  for (const auto& [caption, width] : captions) {
    SCOPED_TRACE(caption);
    const int drawn = metrics.horizontalAdvance(QString::fromUtf8(caption));
    EXPECT_LE(drawn, width + 2);
    EXPECT_GE(drawn, width - 1);
  }
}

}  // namespace
