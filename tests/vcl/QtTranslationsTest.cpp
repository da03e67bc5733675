// Qt's own texts come out in Spanish once the library has made the application: the
// buttons of the standard dialogs, the file dialog's labels and the names of keys as menus
// and tool tips show them. Loading again on the same application adds nothing.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <string>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/QtTranslations.h"

namespace {

class QtTranslationsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
};

TEST_F(QtTranslationsTest, TheStandardButtonsSpeakSpanish) {
  const QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                 QDialogButtonBox::Save | QDialogButtonBox::Open);
  const struct {
    QDialogButtonBox::StandardButton button;
    const char* text;
  } cases[] = {{QDialogButtonBox::Ok, "&Aceptar"},
               {QDialogButtonBox::Cancel, "&Cancelar"},
               {QDialogButtonBox::Save, "&Guardar"},
               {QDialogButtonBox::Open, "&Abrir"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(buttons.button(c.button)->text().remove(u'&').toStdString(),
              QString::fromUtf8(c.text).remove(u'&').toStdString());
  }
}

TEST_F(QtTranslationsTest, KeyNamesAreTheSpanishOnes) {
  const struct {
    QKeySequence keys;
    const char* shown;
  } cases[] = {{QKeySequence(Qt::Key_PageUp), "Re Pág"},
               {QKeySequence(Qt::Key_PageDown), "Av Pág"},
               {QKeySequence(Qt::CTRL | Qt::Key_End), "Control+Fin"},
               {QKeySequence(Qt::CTRL | Qt::Key_Home), "Control+Inicio"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(c.keys.toString(QKeySequence::NativeText).toStdString(), c.shown);
  }
}

TEST_F(QtTranslationsTest, TheFileDialogLabelsItsFieldsInSpanish) {
  QFileDialog dialog(nullptr, QStringLiteral("Exportar a PDF"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  std::vector<std::string> labels;
  for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
    labels.push_back(dialog.findChild<QLabel*>(name)->text().remove(u'&').toStdString());
  // Qt's catalogue speaks the Spanish of Spain.
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Ver en:", "Nombre de fichero:", "Ficheros de tipo:"}));
}

TEST_F(QtTranslationsTest, LoadingAgainAddsNoSecondCatalogue) {
  LoadQtTranslations();
  LoadQtTranslations();
  EXPECT_EQ(QCoreApplication::instance()
                ->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)
                .size(),
            1);
  EXPECT_EQ(QKeySequence(Qt::Key_PageUp).toString(QKeySequence::NativeText), "Re Pág");
}

}  // namespace
