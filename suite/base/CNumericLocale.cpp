#include "suite/base/CNumericLocale.h"

#include <cerrno>
#include <system_error>

namespace {

[[noreturn]] void fail(int error, const char* what) {
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

CNumericLocale::CNumericLocale() {
  // newlocale takes over the copy it is given when it succeeds, and leaves it when it fails.
  locale_t copy = duplocale(uselocale(locale_t(nullptr)));
  if (!copy) fail(errno, "duplocale");
  numeric_ = newlocale(LC_NUMERIC_MASK, "C", copy);
  if (!numeric_) {
    const int error = errno;
    freelocale(copy);
    fail(error, "newlocale(LC_NUMERIC_MASK, \"C\")");
  }
  previous_ = uselocale(numeric_);
}

CNumericLocale::~CNumericLocale() {
  uselocale(previous_);
  freelocale(numeric_);
}
