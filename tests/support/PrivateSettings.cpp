// Every test program keeps what the programs remember (UserSettings.h) in a configuration
// folder of its own, made before main and removed at exit, never in the user's home. The
// programs a test starts inherit it through XDG_CONFIG_HOME.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateConfigurationFolder {
 public:
  PrivateConfigurationFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern =
        ((error ? std::filesystem::path("/tmp") : base) / "yanuva-test-config.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  ~PrivateConfigurationFolder() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  PrivateConfigurationFolder(const PrivateConfigurationFolder&) = delete;
  PrivateConfigurationFolder& operator=(const PrivateConfigurationFolder&) = delete;

 private:
  std::string folder_;
};

const PrivateConfigurationFolder kPrivateConfigurationFolder;

}  // namespace
