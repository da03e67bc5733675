// The plan report to PDF, through the module's own report on the embedded server, beside
// the same report drawn the plainest way, in the same run. The database is a demo one
// whose company 1 holds 10,000 plans (PlanReportDatabase); the module's data module and
// main window are signed on to it as DEMO.
// pdf_1000 and pdf_10000 open the plan dataset on the plans numbered up to N, then build
// the plan report (the derived names' look-ups, the expressions, the layout) and write it
// to a PDF file; the opening is not timed. reference_pdf/N reads the same rows and runs
// the same four look-ups a plan with prepared SQLite statements and draws the same texts,
// boxes and lines straight onto a QPdfWriter (PlainPlanPdf). Counters: pages, pages_per_s,
// the process's peak resident memory during the case (peak_rss_mb, sampled) and its rise
// above the memory at the case's start (growth_mb), and for the
// module's cases the memory the built pages hold (prepared_mb) and the time of the build
// and of the PDF writing apart (build_ms, write_ms).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/reports/PeakMemory.h"
#include "bench/reports/PlainPlanPdf.h"
#include "bench/reports/PlanReportDatabase.h"
#include "bench/support/QtBenchmarks.h"
#include "module/data/DtmNmPledu.h"
#include "module/window/FrmNmPledu.h"
#include "platform/report/FrxReport.h"
#include "platform/vcl/Create.h"
#include "server/embedded/EmbeddedProtocol.h"
#include "tests/support/SessionSignOn.h"

namespace {

struct Environment {
  Environment() {
    SetSessionSignOn(u"local", UnicodeString::fromUtf8(database.path()), u"DEMO", u"demo",
                     PlanReportDatabase::kCompany);
    dm.reset(Create<TDtmNmPledu>(nullptr));
    window.reset(Create<TFrmNmPledu>(nullptr));
    if (!folder.isValid()) throw std::runtime_error("no temporary folder");
  }
  std::string file(const char* name) const { return folder.filePath(name).toStdString(); }

  PlanReportDatabase database;
  std::unique_ptr<TDtmNmPledu> dm;
  std::unique_ptr<TFrmNmPledu> window;
  PlainPlanPdf plain{database.path(), PlanReportDatabase::kCompany};
  QTemporaryDir folder;
};

Environment* env = nullptr;

// The bytes the built pages hold: their primitives and their texts.
double PreparedMb(const PreparedReport& report) {
  size_t bytes = 0;
  for (const PreparedPage& page : report.pages) {
    bytes += page.items.capacity() * sizeof(PreparedItem);
    for (const PreparedItem& item : page.items) {
      if (const auto* text = std::get_if<PreparedText>(&item)) {
        bytes += text->lines.capacity() * sizeof(UnicodeString) + text->name.capacity();
        for (const UnicodeString& line : text->lines) bytes += line.length() * sizeof(char16_t);
      } else if (const auto* picture = std::get_if<PreparedPicture>(&item)) {
        bytes += picture->bytes.capacity() + picture->name.capacity();
      }
    }
  }
  return static_cast<double>(bytes) / (1024 * 1024);
}

void OpenPlans(int plans) {
  SClientDataSet& dataset = *env->dm->QrzUvAraru;
  dataset.Close();
  dataset.setCommandText(UnicodeString::fromUtf8(
      "SELECT * FROM NM_PLEDU WHERE COD_EMPR = " + std::to_string(PlanReportDatabase::kCompany) +
      " AND RMT_PLED <= " + std::to_string(plans) + " ORDER BY RMT_PLED"));
  dataset.Open();
  if (dataset.RecordCount() != plans)
    throw std::runtime_error("the plan dataset holds " + std::to_string(dataset.RecordCount()) +
                             " plans, not " + std::to_string(plans));
}

void Report(benchmark::State& state, size_t pages, const PeakMemory& memory) {
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = memory.peakMb();
  state.counters["growth_mb"] = memory.growthMb();
}

void pdf(benchmark::State& state) {
  Guarded(state, [&] {
    const int plans = static_cast<int>(state.range(0));
    OpenPlans(plans);
    TfrxReport& report = *env->dm->frxNmPledu;
    const std::string path = env->file("module.pdf");
    const PeakMemory memory;
    double prepared = 0;
    std::chrono::steady_clock::duration building{}, writing{};
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      report.PrepareReport(true);
      const auto built = std::chrono::steady_clock::now();
      env->dm->frxPDFExport1->Export(report.PreparedPages(), path);
      writing += std::chrono::steady_clock::now() - built;
      building += built - start;
      prepared = PreparedMb(report.PreparedPages());
    }
    const auto share = [&](std::chrono::steady_clock::duration part) {
      return std::chrono::duration<double, std::milli>(part).count() /
             static_cast<double>(state.iterations());
    };
    state.counters["build_ms"] = share(building);
    state.counters["write_ms"] = share(writing);
    state.counters["prepared_mb"] = prepared;
    Report(state, report.PreparedPages().pages.size(), memory);
  });
}

void reference_pdf(benchmark::State& state) {
  Guarded(state, [&] {
    const int plans = static_cast<int>(state.range(0));
    const std::string path = env->file("plain.pdf");
    const PeakMemory memory;
    int pages = 0;
    for (auto _ : state) pages = env->plain.write(plans, path);
    Report(state, static_cast<size_t>(pages), memory);
  });
}

BENCHMARK(pdf)->Name("pdf_1000")->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(reference_pdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(pdf)->Name("pdf_10000")->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(reference_pdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, "bench_reports", env,
                         [] { zuvararu::embedded::RegisterEmbeddedProtocol(); });
}
