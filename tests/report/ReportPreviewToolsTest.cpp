// The preview's full tool list, offscreen: every action present at start, the export and
// tools menus, the outline, saving and opening prepared reports, quick export, and the edit
// of a page's texts driven through its real dialog.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "platform/report/PreparedReportFile.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewWindow.h"
#include "platform/vcl/Application.h"
#include "tests/report/PreviewPages.h"

namespace {

// Drives a real ReportPreviewWindow through its named actions and child widgets, then checks what
// the window, its labels, its outline and the files on disk show. The fixture opens a four-page
// report before each test and collects error messages through the application's exception display;
// answer() replies to the preview's file questions in place of a user. The edit dialog is modal,
// so editWith() queues its work before the action that opens it. A second call to open() replaces
// the window, so widgets found earlier must be looked up again.
PreparedReport TwoContractPages() {
  PreparedReport report;
  report.name = "Contratos";
  report.page.width = 297;
  report.page.height = 210;
  for (int i = 1; i <= 2; ++i) {
    PreparedPage page;
    page.items.push_back(PreviewText("Contrato temporal " + std::to_string(i), {20, 20, 120, 5}));
    report.pages.push_back(std::move(page));
  }
  return report;
}

// Converts each stored line to UTF-8 and keeps the lines apart, so one comparison with a vector
// checks both the wording and where the text is broken.
std::vector<std::string> Lines(const PreparedText& text) {
  std::vector<std::string> lines;
  for (const auto& line : text.lines) lines.push_back(line.toUtf8());
  return lines;
}

// Gives each test a fresh window and empty records of messages and questions. A test that expects
// no trouble checks that shown_ is still empty, as errors end up there instead of in a message
// box.
class ReportPreviewToolsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    // Installed before the window is opened, so a message raised while it is being built is
    // recorded too.
    App().setExceptionDisplay(
        [this](const UnicodeString& message) { shown_.push_back(message.toUtf8()); });
    open(FourPreviewPages());
  }
  void TearDown() override {
    // Both hooks hold lambdas that capture this fixture. Left in place, they would call into a
    // destroyed object once the test is over.
    SetReportPreviewResponder(nullptr);
    App().setExceptionDisplay(nullptr);
  }
  void open(const PreparedReport& report) {
    // The new window is built before the assignment destroys the old one, so both exist for a
    // moment when a test calls this again.
    window_ = std::make_unique<ReportPreviewWindow>(report, ReportPreviewOptions{});
    window_->resize(900, 700);
    // Qt reports a child widget as visible only while its window is shown, so the outline checks
    // depend on this call.
    window_->show();
  }
  QAction* action(const char* name) { return window_->findChild<QAction*>(name); }
  // ASSERT_NE needs a function returning void and leaves only this helper: a missing action fails
  // the test under its name, but the test itself goes on.
  void trigger(const char* name) {
    QAction* found = action(name);
    ASSERT_NE(found, nullptr) << name;
    found->trigger();
  }
  QListWidget* outline() { return window_->findChild<QListWidget*>("outline"); }
  // Renders the page widget into an image, so two calls can be compared pixel by pixel to tell
  // whether the page was redrawn differently.
  QImage painted() { return window_->findChild<QWidget*>("ReportPreviewPage")->grab().toImage(); }
  // The page the text is found on, or -1 when the preview does not hold it.
  int foundOn(const QString& text) {
    window_->findChild<QLineEdit*>("edtFind")->setText(text);
    trigger("actFind");
    // Pages count from zero, as in showPage() and currentPage(): a match on the third page gives
    // 2.
    return window_->match() ? static_cast<int>(window_->match()->page) : -1;
  }
  // Answers every question of the preview with `answer`, and records the questions.
  void answer(const std::string& path) {
    // The path is captured by value because the responder outlives this call. An empty path plays
    // the part of a cancelled file dialog.
    SetReportPreviewResponder([this, path](ReportPreviewQuestion question, const std::string& s) {
      asked_.push_back({question, s});
      return path;
    });
  }
  // Runs `edit` on the edit dialog once it is shown by actEdit.
  void editWith(const std::function<void(QDialog&)>& edit) {
    bool ran = false;
    // The zero timer fires inside the dialog's own event loop, while trigger() below is still
    // waiting for the dialog to close. It has to be queued first, since nothing after the trigger
    // runs until then. That wait also keeps the locals captured by reference alive.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->objectName(), "editTexts");
      ran = true;
      edit(*dialog);
      // An edit that neither accepts nor cancels would leave the dialog open and the test hanging,
      // so it is closed here as a cancel.
      if (dialog->isVisible()) dialog->reject();
    });
    trigger("actEdit");
    // The assertions in the timer leave only its lambda; this check makes the test fail when the
    // edit was not reached.
    EXPECT_TRUE(ran);
  }

  std::unique_ptr<ReportPreviewWindow> window_;
  std::vector<std::string> shown_;
  // Each question with the text the preview passes along, which for a save is the suggested file
  // name.
  std::vector<std::pair<ReportPreviewQuestion, std::string>> asked_;
};

// Runs the same check once per action name, so a missing or disabled action is reported by itself.
class ReportPreviewToolList : public ReportPreviewToolsTest,
                              public ::testing::WithParamInterface<const char*> {};

// On the second page, so that the way back is open too.
TEST_P(ReportPreviewToolList, IsOfferedAndEnabled) {
  // Index 1 of pages 0 to 3 has pages on both sides, so the moves to first, prior, next and last
  // all have somewhere to go.
  window_->showPage(1);
  QAction* found = action(GetParam());
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->isVisible());
  EXPECT_TRUE(found->isEnabled());
}

// The action name doubles as the test's suffix, which works because googletest accepts letters and
// digits there; a new name must keep to them.
INSTANTIATE_TEST_SUITE_P(Actions, ReportPreviewToolList,
                         ::testing::Values("actPrint", "actOpen", "actSave", "actExport",
                                           "actExportPdf", "actExportJpeg", "actQuickExport",
                                           "actZoomIn", "actZoomOut", "actZoom100", "actPageWidth",
                                           "actWholePage", "actFind", "actSearch", "actOutline",
                                           "actPageSetup", "actTools", "actEdit", "actFirst",
                                           "actPrior", "actNext", "actLast", "actClose"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(ReportPreviewToolsTest, StartsAtOneHundredPercentWithTheOutlineHidden) {
  EXPECT_EQ(window_->zoomPercent(), 100);
  EXPECT_FALSE(outline()->isVisible());
  EXPECT_FALSE(action("actOutline")->isChecked());
  EXPECT_TRUE(window_->findChild<QLabel*>("lblStatus")->text().isEmpty());
}

TEST_F(ReportPreviewToolsTest, TheMenusHoldTheirEntries) {
  // Leaves separators out, so the comparisons cover the real entries and their order but not how
  // they are grouped.
  auto entries = [](QAction* button) {
    std::vector<QAction*> shown;
    for (QAction* entry : button->menu()->actions())
      if (!entry->isSeparator()) shown.push_back(entry);
    return shown;
  };
  ASSERT_NE(action("actTools")->menu(), nullptr);
  const std::vector<QAction*> tools = entries(action("actTools"));
  std::vector<std::string> texts;
  for (QAction* entry : tools) texts.push_back(entry->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"Ajustar al ancho", "Página completa", "100 %",
                                             "Mostrar esquema", "Buscar…"}));
  // Compares pointers, not texts: the menu must hold the very actions found by name, so that their
  // checked and enabled states cannot drift apart from a copy.
  EXPECT_EQ(tools, (std::vector<QAction*>{action("actPageWidth"), action("actWholePage"),
                                          action("actZoom100"), action("actOutline"),
                                          action("actSearch")}));
  ASSERT_NE(action("actExport")->menu(), nullptr);
  EXPECT_EQ(entries(action("actExport")),
            (std::vector<QAction*>{action("actExportPdf"), action("actExportJpeg")}));
}

TEST_F(ReportPreviewToolsTest, SearchFromTheToolsMenuPutsTheCursorInTheFindEdit) {
  auto* find = window_->findChild<QLineEdit*>("edtFind");
  // Filled in beforehand so that the selection can be checked: the search must select the old
  // text, ready to be typed over.
  find->setText("Pérez");
  trigger("actSearch");
  // Asks the window for its focus widget, which does not require the window to be the active one,
  // something an offscreen run may not provide.
  EXPECT_EQ(window_->focusWidget(), find);
  EXPECT_EQ(find->selectedText(), "Pérez");
}

// Checks the link in both directions: choosing a row changes the page, and changing the page by an
// action or a search moves the row. Row and page share the same zero-based index.
TEST_F(ReportPreviewToolsTest, TheOutlineListsThePagesAndFollowsThePageShown) {
  trigger("actOutline");
  ASSERT_TRUE(outline()->isVisible());
  QStringList entries;
  for (int i = 0; i < outline()->count(); ++i) entries << outline()->item(i)->text();
  EXPECT_EQ(entries, (QStringList{"Página 1", "Página 2", "Página 3", "Página 4"}));
  EXPECT_EQ(outline()->currentRow(), 0);
  outline()->setCurrentRow(2);
  EXPECT_EQ(window_->currentPage(), 2u);
  trigger("actLast");
  EXPECT_EQ(outline()->currentRow(), 3);
  // The search starts with the last page shown and still finds an earlier one, and the lower-case
  // text matches "José", so neither position nor case stands in the way.
  EXPECT_EQ(foundOn("josé"), 2);
  EXPECT_EQ(outline()->currentRow(), 2);
  trigger("actOutline");
  EXPECT_FALSE(outline()->isVisible());
}

TEST_F(ReportPreviewToolsTest, SavesThePreparedReportWhereTheUserSays) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("plan.yrp").toStdString();
  answer(path);
  trigger("actSave");
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].first, ReportPreviewQuestion::PreparedFileToSave);
  // The suggestion is the report's name with the prepared file's extension.
  EXPECT_EQ(asked_[0].second, "PlanEducacional.yrp");
  // Reads the file back from disk, so the check covers what was written and not what the window
  // holds.
  const PreparedReport saved = LoadPreparedReport(path);
  ASSERT_EQ(saved.pages.size(), 4u);
  EXPECT_EQ(Lines(std::get<PreparedText>(saved.pages[2].items[1])),
            std::vector<std::string>{"Nombre: José Pérez"});
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ReportPreviewToolsTest, OpeningASavedReportReplacesThePages) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("contratos.yrp").toStdString();
  SavePreparedReport(TwoContractPages(), path);
  trigger("actOutline");
  trigger("actLast");
  answer(path);
  trigger("actOpen");
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].first, ReportPreviewQuestion::PreparedFileToOpen);
  EXPECT_EQ(window_->pageCount(), 2u);
  EXPECT_EQ(window_->currentPage(), 0u);
  EXPECT_EQ(window_->findChild<QLabel*>("lblPageCount")->text(), "de 2");
  EXPECT_EQ(outline()->count(), 2);
  EXPECT_EQ(window_->findChild<QWidget*>("ReportPreviewPage")->width(),
            qRound(297 * window_->logicalDpiX() / 25.4));
  EXPECT_EQ(foundOn("contrato temporal 2"), 1);
  EXPECT_EQ(foundOn("José"), -1);
  EXPECT_TRUE(shown_.empty());
}

struct OpenFailure {
  const char* name;
  QByteArray content;  // what the file holds; empty: no file at all
  // Only the start of the expected message; the test adds the path and, when there is a file, the
  // ending about its validity.
  const char* message;
};

class ReportPreviewOpenFailure : public ReportPreviewToolsTest,
                                 public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(ReportPreviewOpenFailure, SaysWhyAndKeepsThePages) {
  QTemporaryDir folder;
  const QString path = folder.filePath("plan.yrp");
  if (!GetParam().content.isEmpty()) {
    // The file closes at the end of this block, which puts the bytes on disk before the preview
    // reads them.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().content);
  }
  // Away from the first page, so that a failed open that jumped back to page 0 would be noticed.
  window_->showPage(1);
  answer(path.toStdString());
  trigger("actOpen");
  // "Missing" expects "No se encuentra el archivo " and the path; the other two expect "El archivo
  // ", the path and " no es un informe preparado válido".
  EXPECT_EQ(shown_,
            std::vector<std::string>{
                GetParam().message + path.toStdString() +
                (GetParam().content.isEmpty() ? "" : " no es un informe preparado válido")});
  EXPECT_EQ(window_->pageCount(), 4u);
  EXPECT_EQ(window_->currentPage(), 1u);
  EXPECT_EQ(foundOn("José"), 2);
}

// "Damaged" breaks off in the middle of a key and is not JSON at all, while "Foreign" is
// well-formed JSON without the format key. Both must end in the same message.
INSTANTIATE_TEST_SUITE_P(
    Files, ReportPreviewOpenFailure,
    ::testing::Values(OpenFailure{"Missing", {}, "No se encuentra el archivo "},
                      OpenFailure{"Damaged", R"({"format":"yanuva-prepared-report","vers)",
                                  "El archivo "},
                      OpenFailure{"Foreign", R"({"name":"x","bands":[]})", "El archivo "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportPreviewToolsTest, ACancelledOpenOrSaveChangesNothing) {
  answer("");
  trigger("actOpen");
  trigger("actSave");
  // Two questions show that both actions got as far as asking, and that cancelling the first did
  // not block the second.
  EXPECT_EQ(asked_.size(), 2u);
  EXPECT_EQ(window_->pageCount(), 4u);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ReportPreviewToolsTest, ASaveThatCannotBeWrittenSaysWhy) {
  QTemporaryDir folder;
  // The subfolder does not exist, so the write has to fail; the last check shows that it was not
  // created on the way either.
  const std::string path = folder.filePath("no-existe/plan.yrp").toStdString();
  answer(path);
  trigger("actSave");
  EXPECT_EQ(shown_, std::vector<std::string>{"No se pudo escribir el archivo " + path});
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ReportPreviewToolsTest, QuickExportGoesToTheLastExportFolderAndNeverOverwrites) {
  QTemporaryDir folder;
  // This ordinary export, with its folder chosen by the answer, is what sets the target for the
  // quick ones.
  answer(folder.filePath("elegido.pdf").toStdString());
  trigger("actExportPdf");
  // Forgets the question of the first export, so the later check for emptiness speaks only of the
  // quick exports.
  asked_.clear();
  auto* status = window_->findChild<QLabel*>("lblStatus");
  QStringList said;
  // The second round meets the file of the first and must choose the name with " (2)" instead of
  // replacing it.
  for (int i = 0; i < 2; ++i) {
    trigger("actQuickExport");
    said << status->text();
  }
  EXPECT_TRUE(asked_.empty());
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(said,
            (QStringList{"Informe exportado a " + folder.filePath("PlanEducacional.pdf"),
                         "Informe exportado a " + folder.filePath("PlanEducacional (2).pdf")}));
  const QStringList written = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
  // The order follows character codes: the space in "PlanEducacional (2).pdf" sorts before the
  // dot, and capital P before small e.
  EXPECT_EQ(written,
            (QStringList{"PlanEducacional (2).pdf", "PlanEducacional.pdf", "elegido.pdf"}));
  for (const QString& name : written) {
    QFile pdf(folder.filePath(name));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-") << name.toStdString();
  }
}

// Without an export before it, the PDF goes to the documents folder of a home made for the
// test, named "Informe" when the report has no name.
TEST_F(ReportPreviewToolsTest, QuickExportWithoutAnEarlierExportGoesToTheDocumentsFolder) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  // On Linux Qt derives the documents folder from these variables. The new configuration folder
  // holds no user settings, so the result is Documents under the temporary home.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
  PreparedReport nameless = FourPreviewPages();
  nameless.name.clear();
  open(nameless);
  trigger("actQuickExport");
  // Environment changes last for the whole process, so the home is put back as soon as the export
  // has run.
  qputenv("HOME", oldHome);
  qputenv("XDG_CONFIG_HOME", oldConfig);
  const QString path = home.filePath("Documents/Informe.pdf");
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(window_->findChild<QLabel*>("lblStatus")->text(), "Informe exportado a " + path);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ReportPreviewToolsTest, EditWritesTheNewLinesIntoThePageShown) {
  window_->showPage(2);
  const QImage before = painted();
  // A copy, not a reference, because the edit changes the item in place and the old frame is
  // needed afterwards.
  const ReportRect frame = std::get<PreparedText>(window_->report().pages[2].items[1]).rect;
  QStringList listed;
  editWith([&](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>("lstTexts");
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    // The row goes first: the edit box works on the selected text, so the new words would
    // otherwise land on the first one.
    list->setCurrentRow(1);
    dialog.findChild<QPlainTextEdit*>("edtText")->setPlainText("Nombre: Ana Gómez\nSegunda línea");
    dialog.findChild<QDialogButtonBox*>("btnsEdit")->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(listed, (QStringList{"Página: 3", "Nombre: José Pérez"}));
  const auto& edited = std::get<PreparedText>(window_->report().pages[2].items[1]);
  EXPECT_EQ(Lines(edited), (std::vector<std::string>{"Nombre: Ana Gómez", "Segunda línea"}));
  EXPECT_EQ(edited.lineHeight, 4.06);
  // One line became two, yet the top and height of the frame must stay as they were.
  EXPECT_EQ(edited.rect.top, frame.top);
  EXPECT_EQ(edited.rect.height, frame.height);
  EXPECT_EQ(Lines(std::get<PreparedText>(window_->report().pages[2].items[0])),
            std::vector<std::string>{"Página: 3"});
  EXPECT_NE(painted(), before);
  EXPECT_EQ(foundOn("segunda línea"), 2);
  EXPECT_EQ(foundOn("José"), -1);
}

TEST_F(ReportPreviewToolsTest, EditsOfSeveralTextsAreKeptUntilOk) {
  window_->showPage(2);
  editWith([](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>("lstTexts");
    auto* text = dialog.findChild<QPlainTextEdit*>("edtText");
    // No row is chosen first, because the dialog opens with the first text selected.
    text->setPlainText("Hoja 3");
    list->setCurrentRow(1);
    EXPECT_EQ(text->toPlainText(), "Nombre: José Pérez");
    text->setPlainText("Nombre: Ana");
    // Going back to the first row must show the pending "Hoja 3" and not the text still stored in
    // the report.
    list->setCurrentRow(0);
    EXPECT_EQ(text->toPlainText(), "Hoja 3");
    dialog.accept();
  });
  const auto& items = window_->report().pages[2].items;
  EXPECT_EQ(Lines(std::get<PreparedText>(items[0])), std::vector<std::string>{"Hoja 3"});
  EXPECT_EQ(Lines(std::get<PreparedText>(items[1])), std::vector<std::string>{"Nombre: Ana"});
}

TEST_F(ReportPreviewToolsTest, CancelledEditChangesNothing) {
  window_->showPage(2);
  // Taken before the dialog opens, to prove that the cancelled edit leaves not a pixel changed.
  const QImage before = painted();
  editWith([](QDialog& dialog) {
    dialog.findChild<QListWidget*>("lstTexts")->setCurrentRow(1);
    dialog.findChild<QPlainTextEdit*>("edtText")->setPlainText("Nombre: Ana Gómez");
    dialog.findChild<QDialogButtonBox*>("btnsEdit")->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(Lines(std::get<PreparedText>(window_->report().pages[2].items[1])),
            std::vector<std::string>{"Nombre: José Pérez"});
  EXPECT_EQ(painted(), before);
  EXPECT_EQ(foundOn("Ana"), -1);
  EXPECT_EQ(foundOn("José"), 2);
}

TEST_F(ReportPreviewToolsTest, SavingAfterAnEditKeepsTheEdit) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("editado.yrp").toStdString();
  window_->showPage(2);
  editWith([](QDialog& dialog) {
    dialog.findChild<QListWidget*>("lstTexts")->setCurrentRow(1);
    dialog.findChild<QPlainTextEdit*>("edtText")->setPlainText("Nombre: Ana Gómez");
    dialog.accept();
  });
  // The responder is set only now; editing asks no file question, so the save is the first to need
  // it.
  answer(path);
  trigger("actSave");
  const PreparedReport saved = LoadPreparedReport(path);
  EXPECT_EQ(Lines(std::get<PreparedText>(saved.pages[2].items[1])),
            std::vector<std::string>{"Nombre: Ana Gómez"});
}

TEST_F(ReportPreviewToolsTest, APageWithoutTextsHasNothingToEdit) {
  PreparedReport pictures = FourPreviewPages();
  // A box is the only item left on the first page, which is the page shown after opening.
  pictures.pages[0].items = {PreparedBox{{10, 10, 50, 50}}};
  open(pictures);
  // Triggered directly and not through editWith(), which expects a dialog to appear. Here the
  // action must return with only a message.
  trigger("actEdit");
  EXPECT_EQ(shown_, std::vector<std::string>{"La página no tiene textos que editar"});
  EXPECT_EQ(window_->findChild<QDialog*>("editTexts"), nullptr);
}

}  // namespace
