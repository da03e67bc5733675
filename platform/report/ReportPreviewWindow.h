#pragma once
// The preview dialog behind ShowReportPreview (objectName "ReportPreview"): a tool bar of
// named actions shown as icons (the desktop theme's, or our own glyphs) with their texts
// and shortcuts as tool tips, in order: actPrint, actOpen, actSave, actExport (a menu of
// actExportPdf and actExportJpeg), actQuickExport, actZoomIn, actZoomOut, actZoom100,
// actPageWidth, actWholePage, the find edit edtFind with actFind, actOutline, actPageSetup,
// actTools (a menu of actPageWidth, actWholePage, actZoom100, actOutline and actSearch),
// actEdit, actFirst, actPrior, "Página n de N" (the label lblPage, the page number edit
// edtPage, the count lblPageCount), actNext, actLast and actClose; all of it fits in the
// window's width from 817 pixels on. Below
// the bar, the outline (a list of the pages, hidden until actOutline is checked) beside the
// page in a scroll area, and the status line lblStatus. Errors of every command go to the
// application's error display and leave the preview as it was.
// Thread rule: user-interface thread.
// Ownership: the window works on its own copy of the report, which opening a saved report
// replaces and editing texts changes; it owns its printer (created on first need) and its
// child widgets.

#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewSearch.h"

class QAction;
class QIntValidator;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPrinter;
class QScrollArea;
class QToolBar;
class ReportPreviewPage;
enum class PreviewGlyph;

class YREPORT_EXPORT ReportPreviewWindow : public QDialog {
 public:
  ReportPreviewWindow(const PreparedReport& report, const ReportPreviewOptions& options,
                      QWidget* parent = nullptr);
  ~ReportPreviewWindow() override;

  // The report shown; the reference stays valid for the window's life, its contents change
  // when a saved report is opened or a text is edited.
  const PreparedReport& report() const noexcept { return report_; }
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

  struct Tool;
  QAction* command(const Tool& tool);
  QAction* menuButton(QToolBar* bar, const char* name, const char* text, const char* icon,
                      PreviewGlyph glyph, QMenu* menu);
  QToolBar* buildToolBar();
  QWidget* buildPageNumber(QWidget* parent);
  QWidget* buildOutline();
  double screenDotsPerMm() const;
  void fit(Fit fit);
  void applyZoom();
  void refreshNavigation();
  void setReport(PreparedReport report);
  void clearMatch();
  void writePdf(const std::string& path);

  void print();
  void openReport();
  void saveReport();
  void exportPdf();
  void exportJpeg();
  void quickExport();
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
  void focusFind();
  void toggleOutline();
  void outlineChosen(int row);
  void pageSetup();
  void editTexts();

  PreparedReport report_;
  ReportPreviewOptions options_;
  size_t page_ = 0;
  int zoom_ = 100;
  Fit fit_ = Fit::None;
  std::optional<ReportPreviewMatch> match_;
  std::string lastExportFolder_;  // where this window last exported to; empty: nowhere yet
  std::unique_ptr<QPrinter> printer_;
  QScrollArea* scroll_ = nullptr;  // children: owned by the dialog
  ReportPreviewPage* paper_ = nullptr;
  QListWidget* outline_ = nullptr;
  QLabel* status_ = nullptr;
  QLineEdit* pageEdit_ = nullptr;
  QIntValidator* pageNumbers_ = nullptr;  // owned by pageEdit_
  QLabel* pageTotal_ = nullptr;
  QLineEdit* findEdit_ = nullptr;
  QAction* outlineAction_ = nullptr;
  QAction* first_ = nullptr;
  QAction* prior_ = nullptr;
  QAction* next_ = nullptr;
  QAction* last_ = nullptr;
};
