#pragma once
// The process's locale set to a named one for as long as an object lives: the C library's
// (setlocale(LC_ALL, ...), which printf, strtod and their kin follow) and the C++ global
// locale (which new streams take). The host is in the clerks' locale as soon as Qt starts,
// since QCoreApplication sets the C library's locale from the environment; tests of files,
// statements and messages hold that locale with ColombianProcessLocale. Both locales come
// back when the object goes.
// Raises std::runtime_error naming the locale when it is not installed.
// Thread rule: the locale is the process's; make and drop it while no other thread formats.

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name)
      : savedC_(std::setlocale(LC_ALL, nullptr)), savedCpp_(std::locale::global(named(name))) {
    // A named C++ locale sets the C library's too; said again so as not to depend on it.
    std::setlocale(LC_ALL, name);
  }
  ~ProcessLocale() {
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
  }
  ProcessLocale(const ProcessLocale&) = delete;
  ProcessLocale& operator=(const ProcessLocale&) = delete;

 private:
  static std::locale named(const char* name) {
    try {
      return std::locale(name);
    } catch (const std::runtime_error&) {
      throw std::runtime_error(std::string("the locale ") + name +
                               " is not installed (scripts/bootstrap.sh generates it)");
    }
  }

  std::string savedC_;
  std::locale savedCpp_;
};

// The clerks' own locale: decimal comma, grouping with points.
class ColombianProcessLocale : public ProcessLocale {
 public:
  ColombianProcessLocale() : ProcessLocale("es_CO.UTF-8") {}
};
