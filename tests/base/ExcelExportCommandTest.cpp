// The window's export button: the file name from the (answered) save dialog, the progress
// dialog of long exports and its Cancel button, and errors shown by the application.
#include "suite/base/ExcelExportCommand.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <string>
#include <vector>

#include "ExcelTestSupport.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/UserSettings.h"

namespace {

using nlohmann::json;

// Watches the progress dialogs shown while it lives, and may cancel them once shown.
class ProgressDialogWatcher : public QObject {
 public:
  // The filter goes on the application object, so it sees events for all the objects there. The
  // export creates its dialog itself and gives the test no pointer to it.
  explicit ProgressDialogWatcher(bool cancel) : cancel_(cancel) { qApp->installEventFilter(this); }
  ~ProgressDialogWatcher() override { qApp->removeEventFilter(this); }

  // Counts Show events, so a dialog that is hidden and shown again would count twice.
  int shown = 0;
  // Texts of the last dialog shown, copied at that moment so the test can read them once the
  // export has returned.
  QString label, button;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QProgressDialog*>(watched);
    if (dialog && event->type() == QEvent::Show) {
      ++shown;
      label = dialog->labelText();
      if (auto* cancelButton = dialog->findChild<QPushButton*>()) button = cancelButton->text();
      // The zero timer puts the cancel off until events are next processed, after this Show has
      // been delivered; cancelling here would act on a dialog still being shown. With the dialog
      // as receiver, the call is dropped if the dialog dies first.
      if (cancel_) QTimer::singleShot(0, dialog, &QProgressDialog::cancel);
    }
    // False lets the event go on to its receiver, so watching changes nothing about how the dialog
    // is shown.
    return false;
  }

 private:
  bool cancel_;
};

class ExcelExportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App().Initialize();
    App().setExceptionDisplay([this](const UnicodeString& m) { messages.push_back(m.toUtf8()); });
  }
  void TearDown() override {
    SetSaveFileResponder({});
    App().setExceptionDisplay({});
  }
  // The save dialog answers `answer`; the titles it was asked with go to `titles`, the
  // folders it started in to `folders`.
  void answer(std::string answer) {
    SetSaveFileResponder([this, answer](const UnicodeString& title, const std::string& start) {
      titles.push_back(title.toUtf8());
      folders.push_back(start);
      return answer;
    });
  }

  TempFolder folder;
  std::vector<std::string> messages;
  std::vector<std::string> titles;
  std::vector<std::string> folders;
};

TEST_F(ExcelExportCommandTest, TheChosenFileIsWrittenWithItsExtension) {
  struct NameCase {
    const char* name;
    const char* answer;
    const char* written;
  };
  // The extension is compared without regard to case, so plan.XLSX keeps its name. Another
  // extension is kept and added to, not replaced: plan.xls gives plan.xls.xlsx.
  const NameCase cases[] = {
      {"without an extension", "plan", "plan.xlsx"},
      {"with the extension in capitals", "plan.XLSX", "plan.XLSX"},
      {"with another extension", "plan.xls", "plan.xls.xlsx"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder target;
    SampleDataSet sample;
    answer(target.file(c.answer));
    ExcelExportCommand(sample.columns(), sample.ds);
    EXPECT_EQ(target.entries(), std::vector<std::string>{c.written});
    json rows = ReadXlsx(target.file(c.written))["rows"];
    // Five rows are the titles and the four sample records.
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1][0]["value"], "Peña Núñez");
  }
  EXPECT_EQ(titles, std::vector<std::string>(3, "Exportar a Excel"));
  EXPECT_TRUE(messages.empty());
}

// Each step is a later run of the command, on the program's own settings
// (tests/support/PrivateTestFolders.cpp), with no folder remembered yet.
TEST_F(ExcelExportCommandTest, TheDialogStartsWhereTheLastWorkbookWasWritten) {
  SetUserSetting(QStringLiteral("excel/folder"), QVariant());
  const std::string documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  TempFolder first, second;
  SampleDataSet sample;
  answer(first.file("plan"));
  ExcelExportCommand(sample.columns(), sample.ds);
  answer("");
  ExcelExportCommand(sample.columns(), sample.ds);
  answer(second.file("falta/plan"));  // not written: the folder stays the last one written
  ExcelExportCommand(sample.columns(), sample.ds);
  answer(second.file("plan"));
  ExcelExportCommand(sample.columns(), sample.ds);
  answer("");
  ExcelExportCommand(sample.columns(), sample.ds);
  EXPECT_EQ(folders, (std::vector<std::string>{documents, first.path(), first.path(), first.path(),
                                               second.path()}));
}

TEST_F(ExcelExportCommandTest, ACancelledDialogWritesNothing) {
  SampleDataSet sample;
  // An empty answer stands for a dialog closed without choosing a file.
  answer("");
  ExcelExportCommand(sample.columns(), sample.ds);
  EXPECT_EQ(titles.size(), 1u);
  EXPECT_TRUE(folder.entries().empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(ExcelExportCommandTest, ErrorsAreShownByTheApplication) {
  SampleDataSet sample;
  // The folder falta does not exist, so writing fails. The message expected below ends in
  // plan.xlsx, which shows that the extension is added before the file is opened.
  answer(folder.file("falta/plan"));
  ExcelExportCommand(sample.columns(), sample.ds);
  sample.ds.Close();
  ExcelExportCommand(sample.columns(), sample.ds);
  EXPECT_EQ(titles.size(), 1u);  // a closed dataset is refused before the dialog
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "No se pudo escribir el archivo " + folder.file("falta/plan.xlsx"),
                          "No se puede realizar esta operación en un conjunto de datos cerrado"}));
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(ExcelExportCommandTest, LongExportsShowAProgressDialogThatCancels) {
  struct ProgressCase {
    const char* name;
    int records;
    bool cancel;
    int dialogs;  // progress dialogs shown
    bool written;
  };
  // The test fixes that 300 records show no dialog and 1000 show one, not where in between that
  // changes.
  const ProgressCase cases[] = {
      {"a few records", 300, false, 0, true},
      {"many records", 1000, false, 1, true},
      {"many records, cancelled", 1000, true, 1, false},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder target;
    TClientDataSet ds(nullptr);
    ds.setData(NumberedPacket(c.records));
    answer(target.file("plan.xlsx"));
    // A new watcher per case starts its count at zero and must exist before the export begins.
    ProgressDialogWatcher watcher(c.cancel);
    ExcelExportCommand(NumberedColumns(ds), ds);
    EXPECT_EQ(watcher.shown, c.dialogs);
    if (c.dialogs > 0) {
      EXPECT_EQ(watcher.label.toStdString(), "Exportando a Excel…");
      EXPECT_EQ(watcher.button.toStdString(), "Cancelar");
    }
    EXPECT_EQ(target.entries(),
              c.written ? std::vector<std::string>{"plan.xlsx"} : std::vector<std::string>{});
    if (c.written) {
      // One row more than the records, for the titles: 301 and 1001.
      EXPECT_EQ(ReadXlsx(target.file("plan.xlsx"))["rows"].size(), c.records + 1u);
    }
  }
  // Cancelling is no error, so the cancelled case adds no message either.
  EXPECT_TRUE(messages.empty());
}

}  // namespace
