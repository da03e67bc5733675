#include "host/ModuleLocation.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr char kModuleFile[] = "ZIrIrida.ymdl";

}  // namespace

QString DefaultModulePath(const QString& installedFolderFromProgram) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::current_path() : self.parent_path();
  std::filesystem::path module = folder / kModuleFile;
  if (!std::filesystem::exists(module, error)) {
    module = (folder / installedFolderFromProgram.toStdString() / kModuleFile).lexically_normal();
  }
  return QString::fromStdString(module.string());
}
