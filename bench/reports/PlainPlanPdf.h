#pragma once
// PlainPlanPdf: the plan report drawn the plainest way, for reference. The plans, the
// company and each plan's four look-ups (employee, beneficiary, third party, concept) are
// read with prepared SQLite statements, and the same texts, boxes and lines are drawn at
// the same millimetre positions straight onto one QPdfWriter: five plans a page under the
// company's header, the page footer and the record count, with no report engine between.
// Thread rule: the user-interface thread (QPdfWriter needs the application's fonts).

#include <sqlite3.h>

#include <memory>
#include <string>

class PlainPlanPdf {
 public:
  // Raises std::runtime_error when the file does not open or a statement does not prepare.
  PlainPlanPdf(const std::string& databasePath, int company);
  ~PlainPlanPdf();
  PlainPlanPdf(const PlainPlanPdf&) = delete;
  PlainPlanPdf& operator=(const PlainPlanPdf&) = delete;

  // Writes the report of the company's plans numbered up to `plans` to `pdfPath`; the
  // pages written.
  int write(int plans, const std::string& pdfPath);

 private:
  struct Closer {
    void operator()(sqlite3* db) const noexcept { sqlite3_close(db); }
  };
  struct Statements;
  std::unique_ptr<sqlite3, Closer> db_;  // declared first: it outlives its statements
  std::unique_ptr<Statements> statements_;
  int company_;
};
