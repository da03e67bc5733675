#pragma once
// The template report engine's components, as the data module holds them:
//  - TfrxDBDataset names a dataset for the report's expressions and data bands;
//  - TfrxReport holds a template (loaded from its JSON file), builds it with its datasets
//    and variables, and previews, prints or exports the built pages;
//  - TfrxPDFExport and TfrxJPEGExport are the export filters the preview offers and that
//    code may run on the built pages.
// Each is a component with an owner; the report borrows its datasets and filters, which
// tell it when they go (FreeNotification).
// Thread rule: user-interface thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"

class TDataSet;

class YREPORT_EXPORT TfrxDBDataset : public TComponent {
 public:
  explicit TfrxDBDataset(TComponent* owner);
  ~TfrxDBDataset() override;
  // The name the report's expressions use ("QrzUvAraru").
  const UnicodeString& UserName() const noexcept { return userName_; }
  void setUserName(const UnicodeString& name) { userName_ = name; }
  const UnicodeString& Description() const noexcept { return description_; }
  void setDescription(const UnicodeString& text) { description_ = text; }
  // Borrowed; cleared when the dataset goes away.
  TDataSet* DataSet() const noexcept { return dataSet_; }
  void setDataSet(TDataSet* dataSet);
  // Whether the report closes the dataset when it is done (false: left open).
  bool CloseDataSource() const noexcept { return closeDataSource_; }
  void setCloseDataSource(bool close) noexcept { closeDataSource_ = close; }

 protected:
  void Notification(TComponent* component, bool removing) override;

 private:
  UnicodeString userName_;
  UnicodeString description_;
  TDataSet* dataSet_ = nullptr;
  bool closeDataSource_ = false;
};

class YREPORT_EXPORT TfrxPDFExport : public TComponent {
 public:
  explicit TfrxPDFExport(TComponent* owner);
  bool UseFileCache = true;
  bool ShowProgress = true;
  bool OverwritePrompt = false;
  bool DataOnly = false;
  bool PrintOptimized = false;
  bool Outline = false;
  bool Background = false;
  bool HTMLTags = true;
  int Quality = 95;
  bool Transparency = false;
  bool PDFA = false;
  UnicodeString Author;
  UnicodeString Subject;
  // Writes the report's built pages to `path`. Requires: the report has been prepared.
  void Export(const PreparedReport& pages, const std::string& path) const;
};

class YREPORT_EXPORT TfrxJPEGExport : public TComponent {
 public:
  explicit TfrxJPEGExport(TComponent* owner);
  bool UseFileCache = true;
  bool ShowProgress = true;
  bool OverwritePrompt = false;
  bool DataOnly = false;
  int JPEGQuality = 90;
  int Resolution = 96;  // dots per inch
  // Writes one image per page into `folder`; returns the paths in page order.
  std::vector<std::string> Export(const PreparedReport& pages, const std::string& folder,
                                  const std::string& baseName) const;
};

class YREPORT_EXPORT TfrxReport : public TComponent {
 public:
  using GetValueEvent = std::function<void(const UnicodeString& varName, Variant& value)>;

  explicit TfrxReport(TComponent* owner);
  ~TfrxReport() override;

  // The layout. LoadFromFile throws Exception naming the file when it cannot be read.
  void LoadFromFile(const std::string& path);
  const ReportTemplate& Template() const noexcept { return template_; }
  void setTemplate(ReportTemplate layout);

  // The datasets the report knows, by their UserName. Borrowed.
  void addDataSet(TfrxDBDataset* dataSet);
  const std::vector<TfrxDBDataset*>& DataSets() const noexcept { return dataSets_; }
  // The export filters the preview offers. Borrowed; null: that format not offered.
  void setPdfExport(TfrxPDFExport* filter);
  void setJpegExport(TfrxJPEGExport* filter);

  // Asked for every variable without a stored value when an expression reads it.
  GetValueEvent OnGetValue;

  // The printer the report goes to; "Por defecto": the system's default.
  UnicodeString PrinterName = u"Por defecto";
  int PreviewZoomPercent = 100;

  // Builds the pages (discarding an earlier build when `clearLast`), on the page chosen in
  // the page set-up (ReportPageSetup.h), else on the template's. Throws Exception from
  // the engine on a layout or data error; the datasets are left where the build left them.
  bool PrepareReport(bool clearLast = true);
  // Builds and shows the pages in the engine's preview window (modal); a page set-up there
  // builds them again on the page chosen.
  void ShowReport(bool clearLast = true);
  // Builds and sends the pages to the printer. False when nothing was printed.
  bool Print();
  // The built pages; empty before the first build.
  const PreparedReport& PreparedPages() const noexcept { return prepared_; }

  // Replaces the preview and the printer, for scripted runs and tests: called with the
  // built pages instead of showing or printing them. Empty: the real preview and printer.
  std::function<void(const PreparedReport&)> previewOverride;
  std::function<void(const PreparedReport&)> printOverride;

 protected:
  void Notification(TComponent* component, bool removing) override;

 private:
  ReportTemplate template_;
  std::vector<TfrxDBDataset*> dataSets_;
  TfrxPDFExport* pdfExport_ = nullptr;
  TfrxJPEGExport* jpegExport_ = nullptr;
  PreparedReport prepared_;
};
