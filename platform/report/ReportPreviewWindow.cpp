#include "platform/report/ReportPreviewWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreviewPage.h"
#include "platform/report/ReportPreviewQuestions.h"
#include "platform/vcl/Application.h"

namespace {

constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 500;
constexpr std::array kZoomSteps{10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 500};
constexpr int kPaperGap = 12;  // pixels of grey around the paper when fitted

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

}  // namespace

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
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("scrPage"));
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  paper_ = new ReportPreviewPage(report_, scroll_);
  scroll_->setWidget(paper_);
  layout->addWidget(scroll_, 1);
  zoom_ = std::clamp(options.zoomPercent, kMinZoom, kMaxZoom);
  applyZoom();
  refreshNavigation();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

QAction* ReportPreviewWindow::addCommand(QToolBar* bar, const char* name, const QString& text,
                                         const QKeySequence& shortcut,
                                         void (ReportPreviewWindow::*run)()) {
  QAction* action = bar->addAction(text);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  connect(action, &QAction::triggered, this, [this, run] { RunCommand([&] { (this->*run)(); }); });
  return action;
}

QToolBar* ReportPreviewWindow::buildToolBar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrPreview"));
  addCommand(bar, "actPrint", QStringLiteral("Imprimir"), QKeySequence::Print,
             &ReportPreviewWindow::print);
  addCommand(bar, "actExportPdf", QStringLiteral("Exportar a PDF"), {},
             &ReportPreviewWindow::exportPdf)
      ->setVisible(options_.allowPdf);
  addCommand(bar, "actExportJpeg", QStringLiteral("Exportar a JPEG"), {},
             &ReportPreviewWindow::exportJpeg)
      ->setVisible(options_.allowJpeg);
  bar->addSeparator();
  addCommand(bar, "actZoomIn", QStringLiteral("Acercar"), QKeySequence::ZoomIn,
             &ReportPreviewWindow::zoomIn);
  addCommand(bar, "actZoomOut", QStringLiteral("Alejar"), QKeySequence::ZoomOut,
             &ReportPreviewWindow::zoomOut);
  addCommand(bar, "actZoom100", QStringLiteral("100 %"), {}, &ReportPreviewWindow::zoom100);
  addCommand(bar, "actPageWidth", QStringLiteral("Ancho de página"), {},
             &ReportPreviewWindow::pageWidth);
  addCommand(bar, "actWholePage", QStringLiteral("Página completa"), {},
             &ReportPreviewWindow::wholePage);
  bar->addSeparator();
  first_ = addCommand(bar, "actFirst", QStringLiteral("Primera página"),
                      QKeySequence(Qt::CTRL | Qt::Key_Home), &ReportPreviewWindow::firstPage);
  prior_ = addCommand(bar, "actPrior", QStringLiteral("Página anterior"),
                      QKeySequence(Qt::Key_PageUp), &ReportPreviewWindow::priorPage);
  pageEdit_ = new QLineEdit(bar);
  pageEdit_->setObjectName(QStringLiteral("edtPage"));
  pageEdit_->setValidator(
      new QIntValidator(1, std::max(1, static_cast<int>(pageCount())), pageEdit_));
  pageEdit_->setMaximumWidth(60);
  pageEdit_->setAlignment(Qt::AlignRight);
  connect(pageEdit_, &QLineEdit::returnPressed, this, &ReportPreviewWindow::pageEdited);
  bar->addWidget(pageEdit_);
  pageTotal_ = new QLabel(QStringLiteral(" de %1 ").arg(pageCount()), bar);
  pageTotal_->setObjectName(QStringLiteral("lblPageCount"));
  bar->addWidget(pageTotal_);
  next_ = addCommand(bar, "actNext", QStringLiteral("Página siguiente"),
                     QKeySequence(Qt::Key_PageDown), &ReportPreviewWindow::nextPage);
  last_ = addCommand(bar, "actLast", QStringLiteral("Última página"),
                     QKeySequence(Qt::CTRL | Qt::Key_End), &ReportPreviewWindow::lastPage);
  bar->addSeparator();
  findEdit_ = new QLineEdit(bar);
  findEdit_->setObjectName(QStringLiteral("edtFind"));
  findEdit_->setPlaceholderText(QStringLiteral("Buscar"));
  findEdit_->setMaximumWidth(180);
  connect(findEdit_, &QLineEdit::returnPressed, this, &ReportPreviewWindow::find);
  connect(findEdit_, &QLineEdit::textEdited, this, [this] { match_.reset(); });
  bar->addWidget(findEdit_);
  addCommand(bar, "actFind", QStringLiteral("Buscar siguiente"), QKeySequence::FindNext,
             &ReportPreviewWindow::find);
  bar->addSeparator();
  addCommand(bar, "actPageSetup", QStringLiteral("Configurar página"), {},
             &ReportPreviewWindow::pageSetup);
  addCommand(bar, "actClose", QStringLiteral("Cerrar"), {}, &ReportPreviewWindow::accept);
  return bar;
}

void ReportPreviewWindow::showPage(size_t page) {
  if (pageCount() == 0) return;
  page_ = std::min(page, pageCount() - 1);
  paper_->setPage(page_);
  refreshNavigation();
}

void ReportPreviewWindow::setZoomPercent(int percent) {
  fit_ = Fit::None;
  zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
  applyZoom();
}

QPrinter& ReportPreviewWindow::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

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

void ReportPreviewWindow::fit(Fit fit) {
  const QSize room = scroll_->maximumViewportSize() - QSize(2 * kPaperGap, 2 * kPaperGap);
  const double paperWidth = report_.page.width * screenDotsPerMm();
  const double paperHeight = report_.page.height * screenDotsPerMm();
  // At page width the paper is taller than the room: the vertical scroll bar takes its share.
  const double scale =
      fit == Fit::PageWidth
          ? (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / paperWidth
          : std::min(room.width() / paperWidth, room.height() / paperHeight);
  zoom_ = std::clamp(static_cast<int>(std::floor(scale * 100)), kMinZoom, kMaxZoom);
  fit_ = fit;
  applyZoom();
}

void ReportPreviewWindow::applyZoom() { paper_->setDotsPerMm(screenDotsPerMm() * zoom_ / 100.0); }

void ReportPreviewWindow::refreshNavigation() {
  const bool any = pageCount() > 0;
  first_->setEnabled(any && page_ > 0);
  prior_->setEnabled(any && page_ > 0);
  next_->setEnabled(any && page_ + 1 < pageCount());
  last_->setEnabled(any && page_ + 1 < pageCount());
  pageEdit_->setText(any ? QString::number(page_ + 1) : QString());
}

void ReportPreviewWindow::print() {
  QPrintDialog dialog(&printer(), this);
  dialog.setMinMax(1, std::max(1, static_cast<int>(pageCount())));
  if (dialog.exec() == QDialog::Accepted) PrintReport(report_, printer());
}

void ReportPreviewWindow::exportPdf() {
  const std::string path =
      AskReportPreviewPath(this, ReportPreviewQuestion::PdfFile, ReportFileBase(report_) + ".pdf");
  if (path.empty()) return;
  PdfExportSettings settings = options_.pdf;
  if (settings.title.empty()) settings.title = report_.name;
  ExportReportPdf(report_, path, settings);
}

void ReportPreviewWindow::exportJpeg() {
  const std::string folder = AskReportPreviewPath(this, ReportPreviewQuestion::JpegFolder, {});
  if (folder.empty()) return;
  ExportReportJpeg(report_, folder, ReportFileBase(report_), options_.jpegQuality,
                   options_.jpegDpi);
}

void ReportPreviewWindow::zoomIn() {
  const auto step = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
  setZoomPercent(step == kZoomSteps.end() ? kMaxZoom : *step);
}

void ReportPreviewWindow::zoomOut() {
  const auto step = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
  setZoomPercent(step == kZoomSteps.begin() ? kMinZoom : *std::prev(step));
}

void ReportPreviewWindow::zoom100() { setZoomPercent(100); }
void ReportPreviewWindow::pageWidth() { fit(Fit::PageWidth); }
void ReportPreviewWindow::wholePage() { fit(Fit::WholePage); }
void ReportPreviewWindow::firstPage() { showPage(0); }
void ReportPreviewWindow::priorPage() { showPage(page_ == 0 ? 0 : page_ - 1); }
void ReportPreviewWindow::nextPage() { showPage(page_ + 1); }
void ReportPreviewWindow::lastPage() { showPage(pageCount() == 0 ? 0 : pageCount() - 1); }

void ReportPreviewWindow::pageEdited() {
  const int number = pageEdit_->text().toInt();
  showPage(number > 0 ? static_cast<size_t>(number - 1) : 0);
}

void ReportPreviewWindow::find() {
  match_ = FindReportText(report_, findEdit_->text(), page_, match_);
  paper_->setMatch(match_);
  if (!match_) return;
  showPage(match_->page);
  const QRectF mark = paper_->matchRect();
  scroll_->ensureVisible(static_cast<int>(mark.center().x()), static_cast<int>(mark.center().y()),
                         static_cast<int>(mark.width() / 2) + kPaperGap,
                         static_cast<int>(mark.height() / 2) + kPaperGap);
}

void ReportPreviewWindow::pageSetup() {
  QPageSetupDialog dialog(&printer(), this);
  dialog.exec();
}
