// The notes and the history of a plan as the clerk opens them from the plan window, on the
// window system of the run: the notes titled with the plan and ready for typing, the
// history in the clerk's own terms; screenshots of both kept after the run, in the folder
// YANUVA_TEST_ARTIFACTS names (else the build's test-artefacts).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "tests/controls/ModalDialog.h"
#include "tests/host/ClerkSession.h"

namespace {

using RecordToolsOnScreen = ClerkSession;

std::filesystem::path ArtifactsFolder() {
  const char* given = std::getenv("YANUVA_TEST_ARTIFACTS");
  std::filesystem::path folder = given && *given ? given : YANUVA_TEST_ARTEFACTS;
  std::filesystem::create_directories(folder);
  return folder;
}

// Saves `dialog` as the run's picture `name` and checks it was written whole.
void Keep(QWidget& dialog, const std::string& name) {
  const std::string file =
      (ArtifactsFolder() /
       ("record-tools-" + QGuiApplication::platformName().toStdString() + "-" + name + ".png"))
          .string();
  const QImage shot = dialog.grab().toImage();
  ASSERT_TRUE(shot.save(QString::fromStdString(file), "PNG")) << file;
  EXPECT_EQ(QImage(QString::fromStdString(file)).size(), shot.size()) << file;
}

TEST_F(RecordToolsOnScreen, TheNotesNameThePlanAndTakeWhatTheClerkTypes) {
  const std::string plan = plans().FieldByName("RMT_PLED")->AsString().toUtf8();
  WithModalDialog([&] { widget<QAbstractButton>("NotasYanuva")->click(); },
                  [&](QWidget& dialog) {
                    EXPECT_EQ(dialog.windowTitle().toStdString(), "Notas del plan " + plan);
                    auto* memo = Child<QPlainTextEdit>(dialog, "MemNota");
                    ASSERT_EQ(dialog.focusWidget(), memo) << "the clerk types at once";
                    // "¿" is no key of QTest's: it comes as the text of a key event.
                    QTest::sendKeyEvent(QTest::Click, dialog.focusWidget(), Qt::Key_unknown,
                                        QString::fromUtf8("¿"), Qt::NoModifier);
                    QTest::keyClicks(dialog.focusWidget(), QStringLiteral("Llamo al colegio? Si."));
                    Child<QPushButton>(dialog, "BtnAgregar")->click();
                    QTest::keyClicks(memo, QStringLiteral("Segunda nota, sin guardar"));
                    auto* list = Child<QTreeWidget>(dialog, "LvwNotas");
                    ASSERT_EQ(list->topLevelItemCount(), 1);
                    EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(),
                              "¿Llamo al colegio? Si.");
                    Keep(dialog, "notas");
                  });
  EXPECT_EQ(storedRow("SELECT NOTE_TEXT FROM ZR_NOTES"),
            std::vector<std::string>{"¿Llamo al colegio? Si."});
  EXPECT_EQ(shown_, std::vector<std::string>{});
}

TEST_F(RecordToolsOnScreen, TheNotesShowTheSignedOnUser) {
  WithModalDialog([&] { widget<QAbstractButton>("NotasYanuva")->click(); },
                  [&](QWidget& dialog) {
                    EXPECT_EQ(Child<QLabel>(dialog, "LblUsuario")->text(), "Usuario: DEMO");
                  });
}

TEST_F(RecordToolsOnScreen, TheHistoryShowsLabelsAndTheGridsValues) {
  TDataSet& data = plans();
  data.Edit();
  data.FieldByName("VAL_PLAN")->setAsFloat(3300000);
  data.FieldByName("NUM_CUOT")->setAsInteger(9);
  data.Post();
  ASSERT_EQ(shown_, std::vector<std::string>{});
  const std::string amount = data.FieldByName("VAL_PLAN")->DisplayText().toUtf8();
  WithModalDialog(
      [&] { widget<QAbstractButton>("SpdBttnHistorial")->click(); },
      [&](QWidget& dialog) {
        auto* list = Child<QTreeWidget>(dialog, "LvwHistorial");
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(1), "DEMO");
        EXPECT_EQ(list->topLevelItem(0)->text(2), QString::fromUtf8("Modificación"));
        const std::string fields = list->topLevelItem(0)->text(3).toStdString();
        EXPECT_NE(fields.find("Valor Plan: "), std::string::npos) << fields;
        EXPECT_NE(fields.find(" → " + amount), std::string::npos) << fields;
        EXPECT_NE(fields.find("Numero de cuotas: "), std::string::npos) << fields;
        for (const char* stamp : {"ACT_USUA", "ACT_HORA", "ACT_ESTA", "IND_OPER", "Indicador"})
          EXPECT_EQ(fields.find(stamp), std::string::npos) << stamp << ": " << fields;
        Keep(dialog, "historial");
      });
}

}  // namespace
