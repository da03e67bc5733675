#pragma once
// CNumericLocale: the calling thread formats and reads numbers as the C locale does
// ("3650000.5") for as long as the object lives, whatever the process's locale; the
// thread's other categories (texts, dates) stay as they were. For a C library that writes
// numbers into a file with printf, which follows LC_NUMERIC: the spreadsheet writer does,
// and the host runs in the clerks' locale (decimal comma) once Qt has started.
// Other threads keep the process's locale. The thread's previous locale comes back when
// the object goes, on every path.
// Thread rule: one thread per object; made and dropped on the same thread, nested ones
// dropped in reverse order.

#include <locale.h>

class CNumericLocale {
 public:
  // Raises std::system_error when the C library cannot make the locale (out of memory).
  CNumericLocale();
  ~CNumericLocale();
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  locale_t numeric_;   // owned
  locale_t previous_;  // the thread's, not owned
};
