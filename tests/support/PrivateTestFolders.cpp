// Every test program keeps its files in a folder of its own, made before main and removed at
// exit: what the programs remember (UserSettings.h) in its config/, never in the user's home,
// and what the tests write beside them (gtest's TempDir(): logs of the servers they start,
// exported files) in its tmp/, so that nothing is left behind in the system's temporary
// folder. The programs a test starts inherit both through XDG_CONFIG_HOME and TEST_TMPDIR.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateTestFolders {
 public:
  PrivateTestFolders() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern =
        ((error ? std::filesystem::path("/tmp") : base) / "yanuva-test.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    for (const auto& [variable, name] :
         {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"TEST_TMPDIR", "tmp"}}) {
      const std::filesystem::path path = folder_ / name;
      if (!std::filesystem::create_directory(path, error)) std::abort();
      ::setenv(variable, path.c_str(), 1);
    }
  }
  ~PrivateTestFolders() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  PrivateTestFolders(const PrivateTestFolders&) = delete;
  PrivateTestFolders& operator=(const PrivateTestFolders&) = delete;

 private:
  std::filesystem::path folder_;
};

const PrivateTestFolders kPrivateTestFolders;

}  // namespace
