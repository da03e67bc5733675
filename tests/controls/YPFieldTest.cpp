// The look-up button's model: its settings, the borrowed dataset and connection that
// clear when they go away, the magnifier glyph it draws itself, and its widget offscreen.

#include <gtest/gtest.h>

#include <QImage>
#include <QToolButton>

#include <memory>

#include "platform/db/TClientDataSet.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "suite/controls/YPField.h"

namespace {

// Exercises the look-up button first as plain data, then as a drawn picture and a Qt widget. The
// dataset and the connection are borrowed pointers: the tests destroy them under the button, or
// let a click find a connection through the button's owner. The glyph test decodes the PNG and
// counts its pixels, while the widget test initializes the application and asks for the form's
// handle before it uses the button's widget.
TEST(YPField, SettingsAreKeptAsGiven) {
  TYPField button(nullptr);
  EXPECT_TRUE(button.Flat());
  EXPECT_EQ(button.DataSet(), nullptr);
  EXPECT_EQ(button.RemoteServer(), nullptr);

  TStringList sql;
  sql.Add(u"SELECT COD_CONC, NOM_CONC FROM NM_CONCE");
  sql.Add(u"WHERE COD_EMPR = :CODEMPR");
  button.setSQL(sql);
  sql.Add(u"ORDER BY 1");  // the button keeps its own copy
  button.Valores().Add(u"7");
  button.Variables().Add(u"CODEMPR");
  button.Destino().Add(u"COD_CONC");
  button.setTitulo(u"Conceptos");
  button.Titulos().Add(u"Código");
  button.Titulos().Add(u"Nombre");
  button.setLookUpField(u"COD_CONC");
  button.setLookUpValue(u"500");
  button.setDataBaseName(u"DBYanuva");
  button.setTag(3);
  button.setHint(u"Buscar concepto");
  int clicks = 0;
  button.OnClick = [&](TComponent* sender) { clicks += sender == &button; };
  // The settings are read back after the click, so one that a click changed would fail as well.
  button.Click();

  // Text() ends each line with CR LF, the last one too.
  EXPECT_EQ(button.SQL().Text(),
            u"SELECT COD_CONC, NOM_CONC FROM NM_CONCE\r\nWHERE COD_EMPR = :CODEMPR\r\n");
  EXPECT_EQ(button.Valores().Text(), u"7\r\n");
  EXPECT_EQ(button.Variables().Text(), u"CODEMPR\r\n");
  EXPECT_EQ(button.Destino().Text(), u"COD_CONC\r\n");
  EXPECT_EQ(button.Titulo(), u"Conceptos");
  EXPECT_EQ(button.Titulos().Text(), UnicodeString::fromUtf8("Código\r\nNombre\r\n"));
  EXPECT_EQ(button.LookUpField(), u"COD_CONC");
  EXPECT_EQ(button.LookUpValue(), u"500");
  EXPECT_EQ(button.DataBaseName(), u"DBYanuva");
  EXPECT_EQ(button.Tag(), 3);
  EXPECT_EQ(button.Hint(), u"Buscar concepto");
  EXPECT_EQ(clicks, 1);
}

TEST(YPField, TheBorrowedDataSetAndConnectionClearWhenTheyGoAway) {
  TYPField button(nullptr);
  auto dataSet = std::make_unique<TClientDataSet>(nullptr);
  auto connection = std::make_unique<TRemoteConnection>(nullptr);
  button.setDataSet(dataSet.get());
  button.setRemoteServer(connection.get());
  // The two go one at a time, to show that losing the dataset leaves the connection in place.
  dataSet.reset();
  EXPECT_EQ(button.DataSet(), nullptr);
  EXPECT_EQ(button.RemoteServer(), connection.get());
  connection.reset();
  EXPECT_EQ(button.RemoteServer(), nullptr);
}

TEST(YPField, AClickWithoutConnectionBindsTheOwnersOneAndKeepsAnExplicitOne) {
  TComponent window(nullptr);
  // The window owns both components and deletes them, so there is no delete here.
  auto* connection = new TRemoteConnection(&window);
  auto* button = new TYPField(&window);
  TRemoteConnection* seenInClick = nullptr;
  // Read inside the handler, because the connection has to be bound before OnClick runs: a handler
  // may use it at once.
  button->OnClick = [&](TComponent*) { seenInClick = button->RemoteServer(); };
  button->Click();
  EXPECT_EQ(seenInClick, connection);

  // Declared after the window, so it is destroyed first, while the button still points to it; the
  // button has to drop the pointer by itself.
  TRemoteConnection other(nullptr);
  button->setRemoteServer(&other);
  button->Click();
  EXPECT_EQ(seenInClick, &other);
}

TEST(YPField, TheGlyphIsAMagnifierInTwoStates) {
  const std::vector<unsigned char>& png = TYPField::Glyph();
  EXPECT_EQ(&png, &TYPField::Glyph()) << "drawn once";
  QImage image;
  ASSERT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  // The two states lie side by side, so the image is 32 by 16: columns 0 to 15 are enabled and 16
  // to 31 disabled.
  EXPECT_EQ(image.size(), QSize(16 * TYPField::NumGlyphs(), 16));
  int enabledInk = 0, disabledInk = 0, colouredInDisabled = 0, bluish = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const QColor c = image.pixelColor(x, y);
      // Pixels less than half opaque are left out, so faint edges don't count as ink.
      if (c.alpha() < 128) continue;
      if (x < 16) {
        ++enabledInk;
        // The comparison adds 0 or 1. With red at 100, blue must be at least 141 to count.
        bluish += c.blue() > c.red() + 40;
      } else {
        ++disabledInk;
        colouredInDisabled += c.red() != c.green() || c.green() != c.blue();
      }
    }
  EXPECT_GT(enabledInk, 20);
  EXPECT_EQ(enabledInk, disabledInk) << "the same magnifier in both states";
  EXPECT_GT(bluish, 10) << "a coloured lens when enabled";
  EXPECT_EQ(colouredInDisabled, 0) << "grey when disabled";
}

TEST(YPField, TheWidgetShowsTheGlyphAndIsNamed) {
  App().Initialize();
  TForm form(nullptr);
  form.setBounds(0, 0, 200, 100);
  auto* button = new TYPField(&form);
  button->setName(u"BtnConcepto");
  button->setParent(&form);
  form.Handle();
  auto* widget = static_cast<QToolButton*>(button->widget());
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->objectName(), "BtnConcepto");
  EXPECT_EQ(widget->accessibleName(), "Buscar");
  EXPECT_TRUE(widget->autoRaise());
  EXPECT_FALSE(widget->icon().pixmap(16, 16, QIcon::Normal).isNull());
  const QImage enabled = widget->icon().pixmap(16, 16, QIcon::Normal).toImage();
  const QImage disabled = widget->icon().pixmap(16, 16, QIcon::Disabled).toImage();
  EXPECT_NE(enabled, disabled);
  // The hint, once set, replaces the default accessible name 'Buscar'.
  button->setHint(u"Buscar concepto");
  EXPECT_EQ(widget->accessibleName(), "Buscar concepto");
  int clicks = 0;
  button->OnClick = [&](TComponent*) { ++clicks; };
  widget->click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
