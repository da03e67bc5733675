#pragma once
// The preview dialog behind ShowReportPreview (objectName "ReportPreview"): a tool bar of
// named actions (actPrint, actExportPdf, actExportJpeg, actZoomIn, actZoomOut, actZoom100,
// actPageWidth, actWholePage, actFirst, actPrior, actNext, actLast, actFind, actPageSetup,
// actClose), the page number edit edtPage, the find edit edtFind, and the page in a scroll
// area. Errors of printing and exporting go to the application's error display.
// Thread rule: user-interface thread.
// Ownership: the report is borrowed and must outlive the window; the window owns its
// printer (created on first need) and its child widgets.

#include <QDialog>
#include <memory>
#include <optional>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewSearch.h"

class QAction;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QToolBar;
class ReportPreviewPage;

class YREPORT_EXPORT ReportPreviewWindow : public QDialog {
 public:
  ReportPreviewWindow(const PreparedReport& report, const ReportPreviewOptions& options,
                      QWidget* parent = nullptr);
  ~ReportPreviewWindow() override;

  size_t pageCount() const noexcept { return report_.pages.size(); }
  size_t currentPage() const noexcept { return page_; }  // 0-based
  // Shows page `page` (0-based), kept within the report's pages.
  void showPage(size_t page);
  int zoomPercent() const noexcept { return zoom_; }
  // 100 % is the page at its physical size on the screen; kept within 10 % and 500 %.
  void setZoomPercent(int percent);
  // The printer the print and page set-up commands use.
  QPrinter& printer();
  // The last text found, and its place on the page shown in millimetres from the paper's
  // corner (empty when it lies on another page).
  std::optional<ReportPreviewMatch> match() const noexcept { return match_; }
  ReportRect matchRect() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Fit { None, PageWidth, WholePage };

  QAction* addCommand(QToolBar* bar, const char* name, const QString& text,
                      const QKeySequence& shortcut, void (ReportPreviewWindow::*run)());
  QToolBar* buildToolBar();
  double screenDotsPerMm() const;
  void fit(Fit fit);
  void applyZoom();
  void refreshNavigation();

  void print();
  void exportPdf();
  void exportJpeg();
  void zoomIn();
  void zoomOut();
  void zoom100();
  void pageWidth();
  void wholePage();
  void firstPage();
  void priorPage();
  void nextPage();
  void lastPage();
  void pageEdited();
  void find();
  void pageSetup();

  const PreparedReport& report_;
  ReportPreviewOptions options_;
  size_t page_ = 0;
  int zoom_ = 100;
  Fit fit_ = Fit::None;
  std::optional<ReportPreviewMatch> match_;
  std::unique_ptr<QPrinter> printer_;
  QScrollArea* scroll_ = nullptr;  // children: owned by the dialog
  ReportPreviewPage* paper_ = nullptr;
  QLineEdit* pageEdit_ = nullptr;
  QLabel* pageTotal_ = nullptr;
  QLineEdit* findEdit_ = nullptr;
  QAction* first_ = nullptr;
  QAction* prior_ = nullptr;
  QAction* next_ = nullptr;
  QAction* last_ = nullptr;
};
