/*
 * Shows a prepared report page by page, with commands to navigate, zoom, search, edit, print and
 * export. Commands built by command() run inside RunCommand, which hands exceptions to the
 * application. Page changes go through showPage, which clamps the index, updates the paper and
 * calls refreshNavigation; zoom changes end in applyZoom. The paper reads the window's own report
 * by reference, so code that replaces or edits the report must also drop the search match and
 * repaint.
 */
#include "platform/report/ReportPreviewWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "platform/report/PreparedReportFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreviewPage.h"
#include "platform/report/ReportPreviewQuestions.h"
#include "platform/report/ReportPreviewQuickExport.h"
#include "platform/report/ReportPreviewTextEditor.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"

namespace {

constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 500;
// Must stay in ascending order, because zoomIn and zoomOut use binary searches. Its ends equal
// kMinZoom and kMaxZoom.
constexpr std::array kZoomSteps{10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 500};
constexpr int kPaperGap = 12;  // pixels of grey around the paper when fitted

// Qt does not support exceptions leaving a slot, so a command's failure is caught here and handed
// to the application's handler. Commands can therefore simply throw, as editTexts does.
template <class F>
void RunCommand(F&& command) {
  try {
    command();
  } catch (const std::exception& error) {
    Application->HandleException(error);
  }
}

std::string ReportFileBase(const PreparedReport& report) {
  return report.name.empty() ? std::string("informe") : report.name;
}

std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

// Guards the text editor, which requires a page with at least one text.
bool HasTexts(const PreparedPage& page) {
  return std::any_of(page.items.begin(), page.items.end(), [](const PreparedItem& item) {
    return std::holds_alternative<PreparedText>(item);
  });
}

}  // namespace

// The order matters: buildToolBar and buildOutline create the widgets that refreshNavigation
// fills, and the paper must exist before applyZoom sizes it.
ReportPreviewWindow::ReportPreviewWindow(const PreparedReport& report,
                                         const ReportPreviewOptions& options, QWidget* parent)
    : QDialog(parent), report_(report), options_(options) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowTitle(QString::fromStdString(options.caption));
  setModal(true);
  resize(900, 700);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(buildToolBar());
  auto* split = new QSplitter(this);
  split->addWidget(buildOutline());
  scroll_ = new QScrollArea(split);
  scroll_->setObjectName(QStringLiteral("scrPage"));
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  paper_ = new ReportPreviewPage(report_, scroll_);
  scroll_->setWidget(paper_);
  split->addWidget(scroll_);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lblStatus"));
  status_->setContentsMargins(6, 2, 6, 2);
  layout->addWidget(status_);
  // A requested zoom of 1000 opens at 500, and 5 opens at 10.
  zoom_ = std::clamp(options.zoomPercent, kMinZoom, kMaxZoom);
  applyZoom();
  refreshNavigation();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

// Creates an action that runs a member function through RunCommand. `name` becomes the object
// name, and an empty key sequence means no shortcut.
QAction* ReportPreviewWindow::command(const char* name, const QString& text,
                                      const QKeySequence& shortcut,
                                      void (ReportPreviewWindow::*run)()) {
  auto* action = new QAction(text, this);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  addAction(action);  // the shortcut works even when the action sits only in a menu
  connect(action, &QAction::triggered, this, [this, run] { RunCommand([&] { (this->*run)(); }); });
  return action;
}

// InstantPopup opens the menu on a plain click, since the action itself has nothing to run.
QAction* ReportPreviewWindow::menuButton(QToolBar* bar, const char* name, const QString& text,
                                         QMenu* menu) {
  auto* action = new QAction(text, this);
  action->setObjectName(QLatin1String(name));
  action->setMenu(menu);
  bar->addAction(action);
  if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
    button->setPopupMode(QToolButton::InstantPopup);
  return action;
}

QToolBar* ReportPreviewWindow::buildToolBar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrPreview"));
  bar->addAction(command("actPrint", QStringLiteral("Imprimir"), QKeySequence::Print,
                         &ReportPreviewWindow::print));
  bar->addAction(command("actOpen", QStringLiteral("Abrir"), QKeySequence::Open,
                         &ReportPreviewWindow::openReport));
  bar->addAction(command("actSave", QStringLiteral("Guardar"), QKeySequence::Save,
                         &ReportPreviewWindow::saveReport));

  auto* exports = new QMenu(this);
  exports->setObjectName(QStringLiteral("mnuExport"));
  QAction* pdf = command("actExportPdf", QStringLiteral("Exportar a PDF"), {},
                         &ReportPreviewWindow::exportPdf);
  pdf->setVisible(options_.allowPdf);
  exports->addAction(pdf);
  QAction* jpeg = command("actExportJpeg", QStringLiteral("Exportar a JPEG"), {},
                          &ReportPreviewWindow::exportJpeg);
  jpeg->setVisible(options_.allowJpeg);
  exports->addAction(jpeg);
  // With neither format allowed the whole button disappears, instead of opening an empty menu.
  menuButton(bar, "actExport", QStringLiteral("Exportar"), exports)
      ->setVisible(options_.allowPdf || options_.allowJpeg);
  QAction* quick = command("actQuickExport", QStringLiteral("Exportación rápida"), {},
                           &ReportPreviewWindow::quickExport);
  quick->setVisible(options_.allowPdf);
  bar->addAction(quick);
  bar->addSeparator();

  QAction* zoomIn = command("actZoomIn", QStringLiteral("Acercar"), QKeySequence::ZoomIn,
                            &ReportPreviewWindow::zoomIn);
  QAction* zoomOut = command("actZoomOut", QStringLiteral("Alejar"), QKeySequence::ZoomOut,
                             &ReportPreviewWindow::zoomOut);
  QAction* zoom100 =
      command("actZoom100", QStringLiteral("100 %"), {}, &ReportPreviewWindow::zoom100);
  QAction* pageWidth = command("actPageWidth", QStringLiteral("Ajustar al ancho"), {},
                               &ReportPreviewWindow::pageWidth);
  QAction* wholePage = command("actWholePage", QStringLiteral("Página completa"), {},
                               &ReportPreviewWindow::wholePage);
  bar->addActions({zoomIn, zoomOut, zoom100, pageWidth, wholePage});
  bar->addSeparator();

  findEdit_ = new QLineEdit(bar);
  findEdit_->setObjectName(QStringLiteral("edtFind"));
  findEdit_->setPlaceholderText(QStringLiteral("Buscar"));
  findEdit_->setMaximumWidth(180);
  connect(findEdit_, &QLineEdit::returnPressed, this, &ReportPreviewWindow::find);
  // A changed search text starts afresh from the page shown, not after a match of the old text.
  // textEdited reports only the user's typing, not setText.
  connect(findEdit_, &QLineEdit::textEdited, this, [this] { match_.reset(); });
  bar->addWidget(findEdit_);
  bar->addAction(command("actFind", QStringLiteral("Buscar siguiente"), QKeySequence::FindNext,
                         &ReportPreviewWindow::find));
  outlineAction_ = command("actOutline", QStringLiteral("Mostrar esquema"), {},
                           &ReportPreviewWindow::toggleOutline);
  // Qt flips a checkable action before it emits triggered, so toggleOutline reads the new state.
  outlineAction_->setCheckable(true);
  bar->addAction(outlineAction_);
  bar->addSeparator();

  bar->addAction(command("actPageSetup", QStringLiteral("Configurar página"), {},
                         &ReportPreviewWindow::pageSetup));
  auto* tools = new QMenu(this);
  tools->setObjectName(QStringLiteral("mnuTools"));
  // The same action objects serve the toolbar and this menu, so the outline's check mark agrees in
  // both.
  tools->addActions({pageWidth, wholePage, zoom100});
  tools->addSeparator();
  tools->addAction(outlineAction_);
  tools->addAction(command("actSearch", QStringLiteral("Buscar…"), QKeySequence::Find,
                           &ReportPreviewWindow::focusFind));
  menuButton(bar, "actTools", QStringLiteral("Herramientas"), tools);
  bar->addAction(command("actEdit", QStringLiteral("Editar"), {}, &ReportPreviewWindow::editTexts));
  bar->addSeparator();

  first_ = command("actFirst", QStringLiteral("Primera página"),
                   QKeySequence(Qt::CTRL | Qt::Key_Home), &ReportPreviewWindow::firstPage);
  prior_ = command("actPrior", QStringLiteral("Página anterior"), QKeySequence(Qt::Key_PageUp),
                   &ReportPreviewWindow::priorPage);
  bar->addActions({first_, prior_});
  pageEdit_ = new QLineEdit(bar);
  pageEdit_->setObjectName(QStringLiteral("edtPage"));
  // The upper limit of 1 is provisional; refreshNavigation raises it to the page count.
  pageNumbers_ = new QIntValidator(1, 1, pageEdit_);
  pageEdit_->setValidator(pageNumbers_);
  pageEdit_->setMaximumWidth(60);
  pageEdit_->setAlignment(Qt::AlignRight);
  connect(pageEdit_, &QLineEdit::returnPressed, this, &ReportPreviewWindow::pageEdited);
  bar->addWidget(pageEdit_);
  pageTotal_ = new QLabel(bar);
  pageTotal_->setObjectName(QStringLiteral("lblPageCount"));
  bar->addWidget(pageTotal_);
  next_ = command("actNext", QStringLiteral("Página siguiente"), QKeySequence(Qt::Key_PageDown),
                  &ReportPreviewWindow::nextPage);
  last_ = command("actLast", QStringLiteral("Última página"), QKeySequence(Qt::CTRL | Qt::Key_End),
                  &ReportPreviewWindow::lastPage);
  bar->addActions({next_, last_});
  bar->addSeparator();
  bar->addAction(command("actClose", QStringLiteral("Cerrar"), {}, &ReportPreviewWindow::accept));
  return bar;
}

QWidget* ReportPreviewWindow::buildOutline() {
  outline_ = new QListWidget(this);
  outline_->setObjectName(QStringLiteral("outline"));
  outline_->setMaximumWidth(200);
  // Starts hidden to agree with the unchecked outline action.
  outline_->hide();
  connect(outline_, &QListWidget::currentRowChanged, this, &ReportPreviewWindow::outlineChosen);
  return outline_;
}

// Accepts an index past the end and shows the last page: in a report of 5 pages, 9 becomes 4.
// nextPage relies on this. The test for no pages prevents 0 - 1 from wrapping round to a huge
// unsigned value.
void ReportPreviewWindow::showPage(size_t page) {
  page_ = pageCount() == 0 ? 0 : std::min(page, pageCount() - 1);
  paper_->setPage(page_);
  refreshNavigation();
}

void ReportPreviewWindow::setZoomPercent(int percent) {
  // Choosing a percentage ends the fit mode; otherwise the next resize would overwrite it.
  fit_ = Fit::None;
  zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
  applyZoom();
}

// Created on first use and then shared by print() and pageSetup(), so what the user sets up in one
// dialog is there for the other.
QPrinter& ReportPreviewWindow::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

// Turns the paper's pixels back into millimetres with the same factor that applyZoom used, so the
// result does not depend on the zoom. Without a mark the rectangle is empty.
ReportRect ReportPreviewWindow::matchRect() const {
  const QRectF rect = paper_->matchRect();
  const double dotsPerMm = screenDotsPerMm() * zoom_ / 100.0;
  return ReportRect{rect.left() / dotsPerMm, rect.top() / dotsPerMm, rect.width() / dotsPerMm,
                    rect.height() / dotsPerMm};
}

void ReportPreviewWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (fit_ != Fit::None) fit(fit_);
}

double ReportPreviewWindow::screenDotsPerMm() const { return logicalDpiX() / 25.4; }

// Computes the zoom for a fit mode and remembers the mode, so that resizeEvent and setReport can
// apply it again. It calls applyZoom directly, because setZoomPercent would clear the mode.
void ReportPreviewWindow::fit(Fit fit) {
  // maximumViewportSize is the size without scroll bars, so the result does not change with the
  // bars currently shown.
  const QSize room = scroll_->maximumViewportSize() - QSize(2 * kPaperGap, 2 * kPaperGap);
  const double paperWidth = report_.page.width * screenDotsPerMm();
  const double paperHeight = report_.page.height * screenDotsPerMm();
  // At page width the paper is taller than the room: the vertical scroll bar takes its share.
  const double scale =
      fit == Fit::PageWidth
          ? (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / paperWidth
          : std::min(room.width() / paperWidth, room.height() / paperHeight);
  // Rounded down so that the paper does not exceed the room. At 96 dpi a 210 x 297 mm page is
  // about 794 x 1123 pixels; a room of 600 x 700 gives min(0.756, 0.624), hence 62 %.
  zoom_ = std::clamp(static_cast<int>(std::floor(scale * 100)), kMinZoom, kMaxZoom);
  fit_ = fit;
  applyZoom();
}

// At 96 dpi, 100 % is 96 / 25.4 = 3.78 pixels per millimetre, and 50 % is half that.
void ReportPreviewWindow::applyZoom() { paper_->setDotsPerMm(screenDotsPerMm() * zoom_ / 100.0); }

// Brings the buttons, page box, total and outline into line with page_ and the page count; call it
// after either changes.
void ReportPreviewWindow::refreshNavigation() {
  const bool any = pageCount() > 0;
  first_->setEnabled(any && page_ > 0);
  prior_->setEnabled(any && page_ > 0);
  next_->setEnabled(any && page_ + 1 < pageCount());
  last_->setEnabled(any && page_ + 1 < pageCount());
  pageEdit_->setText(any ? QString::number(page_ + 1) : QString());
  const int pages = static_cast<int>(pageCount());
  // Keeps the validator's range from ending below its lower limit of 1 when the report is empty.
  pageNumbers_->setTop(std::max(1, pages));
  pageTotal_->setText(QStringLiteral(" de %1 ").arg(pages));
  // The rows show only page numbers, so they are rebuilt only when the count differs.
  if (outline_->count() != pages) {
    const QSignalBlocker quiet(outline_);
    outline_->clear();
    for (int i = 1; i <= pages; ++i) outline_->addItem(QStringLiteral("Página %1").arg(i));
  }
  // Without the blocker, setting the row would call outlineChosen, which calls showPage and comes
  // back here.
  const QSignalBlocker quiet(outline_);
  outline_->setCurrentRow(any ? static_cast<int>(page_) : -1);
}

// The window's copy gives way to `report`; the zoom stays, the fit follows the new paper.
void ReportPreviewWindow::setReport(PreparedReport report) {
  // Assigned in place, because the paper holds a reference to report_. The match is dropped next,
  // since its indexes belong to the old pages, and the zoom is applied again because the paper
  // size may differ.
  report_ = std::move(report);
  clearMatch();
  if (fit_ != Fit::None)
    fit(fit_);
  else
    applyZoom();
  showPage(0);
}

// Clears both copies: match_ decides where the next search continues, and the paper's copy draws
// the highlight.
void ReportPreviewWindow::clearMatch() {
  match_.reset();
  paper_->setMatch(std::nullopt);
}

void ReportPreviewWindow::writePdf(const std::string& path) {
  // Works on a copy, so that the report's name used as a title does not stay in the options and
  // label a report opened later.
  PdfExportSettings settings = options_.pdf;
  if (settings.title.empty()) settings.title = report_.name;
  ExportReportPdf(report_, path, settings);
  // Reached only if the export did not throw, so a failed one leaves the remembered folder
  // unchanged.
  lastExportFolder_ = FolderOf(path);
}

void ReportPreviewWindow::print() {
  QPrintDialog dialog(&printer(), this);
  dialog.setMinMax(1, std::max(1, static_cast<int>(pageCount())));
  if (dialog.exec() == QDialog::Accepted) PrintReport(report_, printer());
}

void ReportPreviewWindow::openReport() {
  const std::string path =
      AskReportPreviewPath(this, ReportPreviewQuestion::PreparedFileToOpen, {});
  if (path.empty()) return;
  // Loading finishes before setReport starts; if it throws, the current report stays on screen.
  setReport(LoadPreparedReport(path));
}

void ReportPreviewWindow::saveReport() {
  const std::string path = AskReportPreviewPath(this, ReportPreviewQuestion::PreparedFileToSave,
                                                ReportFileBase(report_) + ".yrp");
  if (path.empty()) return;
  SavePreparedReport(report_, path);
}

void ReportPreviewWindow::exportPdf() {
  const std::string path =
      AskReportPreviewPath(this, ReportPreviewQuestion::PdfFile, ReportFileBase(report_) + ".pdf");
  if (path.empty()) return;
  writePdf(path);
}

void ReportPreviewWindow::exportJpeg() {
  const std::string folder =
      AskReportPreviewPath(this, ReportPreviewQuestion::JpegFolder, lastExportFolder_);
  if (folder.empty()) return;
  // The file base, quality and resolution go to the exporter; the user chooses only the folder,
  // with the last export's folder suggested.
  ExportReportJpeg(report_, folder, ReportFileBase(report_), options_.jpegQuality,
                   options_.jpegDpi);
  lastExportFolder_ = folder;
}

void ReportPreviewWindow::quickExport() {
  const std::string folder = ReportQuickExportFolder(lastExportFolder_);
  QDir().mkpath(QString::fromStdString(folder));  // a missing documents folder is made
  // The plain name is passed, since ReportQuickExportPath supplies its own name for an unnamed
  // report. writePdf then remembers the folder for the next quick export.
  const std::string path = ReportQuickExportPath(folder, report_.name);
  writePdf(path);
  status_->setText(QStringLiteral("Informe exportado a %1")
                       .arg(QDir::toNativeSeparators(QString::fromStdString(path))));
}

void ReportPreviewWindow::zoomIn() {
  // Takes the first step above the current zoom: both 100 and 110 go to 125. At 500 there is none,
  // and the zoom stays at the maximum.
  const auto step = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
  setZoomPercent(step == kZoomSteps.end() ? kMaxZoom : *step);
}

void ReportPreviewWindow::zoomOut() {
  // Finds the first step not below the current zoom and takes the one before it: 110 goes to 100,
  // and 100 goes to 75. At 10 it stays.
  const auto step = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
  setZoomPercent(step == kZoomSteps.begin() ? kMinZoom : *std::prev(step));
}

void ReportPreviewWindow::zoom100() { setZoomPercent(100); }
void ReportPreviewWindow::pageWidth() { fit(Fit::PageWidth); }
void ReportPreviewWindow::wholePage() { fit(Fit::WholePage); }
void ReportPreviewWindow::firstPage() { showPage(0); }
// The test for 0 is needed because page_ is unsigned, and 0 - 1 would end up on the last page.
void ReportPreviewWindow::priorPage() { showPage(page_ == 0 ? 0 : page_ - 1); }
void ReportPreviewWindow::nextPage() { showPage(page_ + 1); }
void ReportPreviewWindow::lastPage() { showPage(pageCount() == 0 ? 0 : pageCount() - 1); }

void ReportPreviewWindow::pageEdited() {
  const int number = pageEdit_->text().toInt();
  // The box counts from 1 and page_ from 0, so "3" shows index 2. Text that is not a number reads
  // as 0 and leads to the first page.
  showPage(number > 0 ? static_cast<size_t>(number - 1) : 0);
}

void ReportPreviewWindow::find() {
  // Continues after the previous match if there is one, even when the user has since moved to
  // another page; otherwise it starts at the top of the page shown.
  match_ = FindReportText(report_, findEdit_->text(), page_, match_);
  paper_->setMatch(match_);
  if (!match_) return;
  // Must come before matchRect, which is empty while the paper shows a different page.
  showPage(match_->page);
  const QRectF mark = paper_->matchRect();
  // Scrolls to the centre of the mark with margins of half its size plus the gap, so that the
  // whole mark comes into view and not just its middle.
  scroll_->ensureVisible(static_cast<int>(mark.center().x()), static_cast<int>(mark.center().y()),
                         static_cast<int>(mark.width() / 2) + kPaperGap,
                         static_cast<int>(mark.height() / 2) + kPaperGap);
}

void ReportPreviewWindow::focusFind() {
  findEdit_->setFocus(Qt::ShortcutFocusReason);
  findEdit_->selectAll();
}

void ReportPreviewWindow::toggleOutline() { outline_->setVisible(outlineAction_->isChecked()); }

void ReportPreviewWindow::outlineChosen(int row) {
  // Row -1 means no selection; converted to size_t it would jump to the last page.
  if (row >= 0) showPage(static_cast<size_t>(row));
}

void ReportPreviewWindow::pageSetup() {
  // The dialog writes the user's choices into the shared printer, where the next print() finds
  // them, so its result needs no handling here.
  QPageSetupDialog dialog(&printer(), this);
  dialog.exec();
}

void ReportPreviewWindow::editTexts() {
  // The exception reaches the user through RunCommand, and the editor is not built for a page
  // without texts.
  if (pageCount() == 0 || !HasTexts(report_.pages[page_]))
    throw Exception("La página no tiene textos que editar"_us);
  ReportPreviewTextEditor editor(report_.pages[page_], this);
  if (editor.exec() != QDialog::Accepted) return;
  // Changed lines can make the match's positions wrong. Clearing it also calls the paper's
  // setMatch, which schedules the repaint that shows the new text.
  if (editor.applyTo(report_.pages[page_])) clearMatch();
}
