// The outputs of a prepared report: PDF, JPEG and the printer, all painted by PaintReportPage.
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "platform/report/ReportPaper.h"
#include "platform/report/ReportPdfMetadata.h"
#include "platform/report/ReportPrintDrawing.h"
#include "platform/report/ReportPrintPictureCache.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Gives 1200 / 25.4, about 47.24 dots per millimetre, so an A4 width of 210 mm is about 9921 dots.
constexpr int kPdfDotsPerInch = 1200;
constexpr double kMmPerInch = 25.4;

Exception CannotWrite(const QString& path) {
  return Exception(UnicodeString::fromUtf8("No se pudo escribir el archivo " +
                                           QDir::toNativeSeparators(path).toStdString()));
}

// Paints pages `first` to `last`, both zero-based and included, on a painter that has already
// begun. The report must have pages, since the callers compute `last` as size() - 1, which wraps
// round on an empty one.
void PaintPages(QPainter& painter, const PreparedReport& report, size_t first, size_t last,
                const std::function<void()>& newPage) {
  // The horizontal resolution sets the scale for both directions.
  const double dotsPerMm = painter.device()->logicalDpiX() / kMmPerInch;
  // One cache serves the whole run and is passed to each page's painting.
  ReportPrintPictureCache pictures;
  for (size_t i = first; i <= last; ++i) {
    // begin() has already opened the first page, so a new one is asked for only between pages;
    // otherwise the output would start with a blank sheet.
    if (i != first) newPage();
    PaintReportPage(painter, report.pages[i], dotsPerMm, pictures);
  }
}

}  // namespace

void ExportReportPdf(const PreparedReport& report, const std::string& path,
                     const PdfExportSettings& settings) {
  const QString target = QString::fromStdString(path);
  // Written beside the target and renamed at the end: a failure leaves any earlier file whole.
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) throw CannotWrite(target);
  {
    QPdfWriter writer(&file);
    writer.setResolution(kPdfDotsPerInch);
    writer.setPageLayout(ReportPageLayout(report.page, false));
    writer.setTitle(QString::fromStdString(settings.title));
    writer.setCreator(QStringLiteral("Yanuva"));
    writer.setDocumentXmpMetadata(ReportPdfMetadata(settings));
    QPainter painter;
    if (!painter.begin(&writer)) throw CannotWrite(target);
    if (!report.pages.empty())
      PaintPages(painter, report, 0, report.pages.size() - 1, [&] { writer.newPage(); });
    painter.end();
  }
  if (!file.commit()) throw CannotWrite(target);
}

std::vector<std::string> ExportReportJpeg(const PreparedReport& report, const std::string& folder,
                                          const std::string& baseName, int quality, int dpi) {
  // Zero or less would give an image with no pixels to paint on.
  if (dpi <= 0) throw Exception("La resolución de las imágenes debe ser mayor que cero"_us);
  const QDir dir(QString::fromStdString(folder));
  const double dotsPerMm = dpi / kMmPerInch;
  // A4 at 150 dpi is 5.9055 dots per mm, so 210 x 297 mm becomes 1240 x 1754 pixels.
  const QSize pixels(static_cast<int>(std::lround(report.page.width * dotsPerMm)),
                     static_cast<int>(std::lround(report.page.height * dotsPerMm)));
  // Stored in the image so that it keeps its physical size: 150 dpi is 5906 dots per metre.
  const int dotsPerMetre = static_cast<int>(std::lround(dotsPerMm * 1000));
  std::vector<std::string> written;
  ReportPrintPictureCache pictures;
  for (size_t i = 0; i < report.pages.size(); ++i) {
    const QString name = QString::fromStdString(baseName) +
                         (report.pages.size() == 1 ? QString() : QStringLiteral("_%1").arg(i + 1)) +
                         QStringLiteral(".jpg");
    const QString target = dir.filePath(name);
    // Tested before painting, so a missing folder fails without the cost of rendering a page.
    if (!dir.exists()) throw CannotWrite(target);
    QImage image(pixels, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be filled before anything is
    // painted.
    image.fill(Qt::white);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
      // The inner block ends the painter before the image is saved.
      QPainter painter(&image);
      PaintReportPage(painter, report.pages[i], dotsPerMm, pictures);
    }
    QSaveFile file(target);
    // The order matters: commit() runs only after the image has been encoded, and without it the
    // temporary file is discarded. Each page is committed by itself, so a failure on page 3 leaves
    // the first two images on disk.
    if (!file.open(QIODevice::WriteOnly) ||
        !image.save(&file, "JPEG", std::clamp(quality, 0, 100)) || !file.commit())
      throw CannotWrite(target);
    written.push_back(target.toStdString());
  }
  return written;
}

void PrintReport(const PreparedReport& report, QPrinter& printer) {
  if (report.pages.empty()) return;
  printer.setFullPage(true);
  printer.setPageLayout(ReportPageLayout(report.page, false));
  size_t first = 0;
  size_t last = report.pages.size() - 1;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = static_cast<size_t>(printer.fromPage() - 1);
    last = std::min(last, static_cast<size_t>(std::max(printer.toPage(), printer.fromPage()) - 1));
    if (first > last) return;
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (printer.outputFormat() == QPrinter::PdfFormat) throw CannotWrite(printer.outputFileName());
    throw Exception(UnicodeString::fromUtf8("No se pudo imprimir en la impresora " +
                                            printer.printerName().toStdString()));
  }
  PaintPages(painter, report, first, last, [&] { printer.newPage(); });
  painter.end();
}

void PrintReportOnDefaultPrinter(const PreparedReport& report) {
  // The printer set-up dialog's choice, the system's default printer until then.
  QPrinter& printer = SharedReportPrinter();
  // QPrinter switches to PDF output when the system has no printer, so the format is tested as
  // well as the name.
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
    throw Exception("No hay una impresora predeterminada"_us);
  PrintReport(report, printer);
}
