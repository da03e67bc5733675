/*
 * Finds the loaded module's report and export filters by global component name, prepares the
 * report and exports its pages. Both writers check the destination folder before the build, so an
 * unusable one is reported before that work starts. The PDF takes its final name by a rename; for
 * images the filter receives the folder and a base name and returns the paths.
 */
#include "host/PlanReportWriter.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/report/FrxReport.h"
#include "platform/rtl/Exceptions.h"

namespace {

constexpr char16_t kReport[] = u"DtmNmPledu.frxNmPledu";
constexpr char16_t kPdfFilter[] = u"DtmNmPledu.frxPDFExport1";
constexpr char16_t kJpegFilter[] = u"DtmNmPledu.frxJPEGExport1";
constexpr char kImageBaseName[] = "PlanEducacional";

[[noreturn]] void fail(const std::string& message) {
  throw Exception(UnicodeString::fromUtf8(message));
}

template <typename T>
T& moduleComponent(const char16_t* path) {
  // A null result and a component of another type both become null here and raise the same
  // message.
  auto* component = dynamic_cast<T*>(FindGlobalComponent(path));
  if (!component)
    fail("El módulo cargado no ofrece " + UnicodeString(path).toUtf8() +
         " para el informe de planes");
  return *component;
}

const PreparedReport& builtReport() {
  TfrxReport& report = moduleComponent<TfrxReport>(kReport);
  report.PrepareReport(true);
  return report.PreparedPages();
}

// The folder that will receive a file, refused early with the target's own name.
void requireWritableFolder(const std::filesystem::path& folder, const std::string& target) {
  // A bare name such as "plan.pdf" has an empty parent path, which stands for the current folder.
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error))
    fail("No se puede escribir " + target + ": la carpeta " + dir.string() + " no existe");
  if (access(dir.c_str(), W_OK) != 0)
    fail("No se puede escribir " + target + ": sin permiso de escritura en " + dir.string());
}

// A temporary path beside `target` that is removed unless kept.
class PartFile {
 public:
  explicit PartFile(const std::filesystem::path& target)
      : target_(target), part_(target.string() + ".part-" + std::to_string(getpid())) {}
  ~PartFile() {
    // The error code overload reports failure without throwing, as a destructor must.
    std::error_code ignored;
    if (!kept_) std::filesystem::remove(part_, ignored);
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  std::string path() const { return part_.string(); }
  void keep() {
    std::error_code error;
    std::filesystem::rename(part_, target_, error);
    if (error) fail("No se puede escribir " + target_.string() + ": " + error.message());
    // Set only after the rename succeeded; before that the destructor still removes the temporary
    // file.
    kept_ = true;
  }

 private:
  std::filesystem::path target_;
  std::filesystem::path part_;
  bool kept_ = false;
};

}  // namespace

std::string WritePlanReportPdf(const std::string& path) {
  const std::filesystem::path target(path);
  // A folder as target would pass the parent folder's check and fail only at the rename, after the
  // whole build.
  if (std::filesystem::is_directory(target))
    fail("No se puede escribir " + path + ": es una carpeta");
  requireWritableFolder(target.parent_path(), path);
  const TfrxPDFExport& filter = moduleComponent<TfrxPDFExport>(kPdfFilter);
  const PreparedReport& pages = builtReport();
  PartFile part(target);
  filter.Export(pages, part.path());
  part.keep();
  return path;
}

std::vector<std::string> WritePlanReportJpeg(const std::string& folder) {
  std::error_code error;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder, error);
  if (error) fail("No se puede crear la carpeta " + folder);
  requireWritableFolder(folder, "en la carpeta " + folder);
  const TfrxJPEGExport& filter = moduleComponent<TfrxJPEGExport>(kJpegFilter);
  return filter.Export(builtReport(), folder, kImageBaseName);
}
