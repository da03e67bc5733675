// The main window's cost to a clerk, each case beside the plainest way of doing the same
// work, in the same run. first_paint_embedded and first_paint_http load the module file
// into a task window as yanuva-host does (TaskWindow, the file kept mapped) signed on as
// DEMO to company 1 of a demo database, and time it from YOpLoadDllW to the docked
// window's first paint: the sign-on (one Argon2id verification), the companies, the
// plans, the grid's visible rows with four look-ups each, the menu, the toolbar and the
// record form. The unloading between loads is not timed. The server is the embedded one
// ("local") or a `serve` process on loopback on the same file. reference_first_paint does
// the same work in a plain Qt program (PlainFirstPaint), with the window's size, widget
// count, grid rows and statements read from the module's loaded window at setup.
// scroll_1000_plans loads the module for company 7, given 1,000 plans, and steps its grid
// down from the first plan to the last with the Down key, each step painted before the
// next one: one iteration a step; worst_step_ms is the slowest step.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/rules/LoopbackServer.h"
#include "bench/support/QtBenchmarks.h"
#include "bench/window/GridScroll.h"
#include "bench/window/HostedModule.h"
#include "bench/window/ModuleSurvey.h"
#include "bench/window/PlainFirstPaint.h"
#include "bench/window/WindowDatabase.h"
#include "platform/remote/http/HttpProtocols.h"
#include "server/embedded/EmbeddedProtocol.h"

using yanuva::transport::RegisterHttpProtocols;

namespace {

constexpr int kFirstPaints = 8;
constexpr int kScrollSteps = WindowDatabase::kScrollPlans - 1;

std::u16string Utf16(const std::string& text) {
  return QString::fromStdString(text).toStdU16String();
}

// What the cases share, gone before the program ends. Made with one load of the module on
// the embedded server, which reads the survey and leaves the timed loads warm.
class Environment {
 public:
  Environment() : host_(ZIRIRIDA_PATH), survey_(surveyed()) {}

  HostSignOn embedded(int company) const { return signOn(u"local", database_.path(), company); }

  HostSignOn network(int company) {
    if (!server_) server_ = std::make_unique<LoopbackServer>(database_.url());
    return signOn(u"http", server_->address(), company);
  }

  HostedModule& host() { return host_; }
  const WindowDatabase& database() const { return database_; }

  const ModuleSurvey& survey() const { return survey_; }

 private:
  ModuleSurvey surveyed() {
    host_.load(embedded(WindowDatabase::kCompany));
    ModuleSurvey survey = SurveyModuleWindow(*host_.dockedWindow());
    host_.unload();
    return survey;
  }

  static HostSignOn signOn(const char16_t* protocol, const std::string& server, int company) {
    return {protocol,
            u"YANUVA",
            Utf16(server),
            Utf16(WindowDatabase::kUser),
            Utf16(WindowDatabase::kPassword),
            Utf16(std::to_string(company)),
            u"",
            u"18.0;2024-01-01"};
  }

  WindowDatabase database_;  // declared first: the server and the module go before it
  std::unique_ptr<LoopbackServer> server_;
  HostedModule host_;
  const ModuleSurvey survey_;
};

Environment* env = nullptr;

QtMessageHandler qtMessages = nullptr;

// The offscreen platform says at every docking and layout that it cannot reparent native
// windows or pass size hints on; those lines would bury the results.
void DropPlatformNotices(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (!message.startsWith(QLatin1String("This plugin does not support")))
    qtMessages(type, context, message);
}

void FirstPaints(benchmark::State& state, const HostSignOn& signOn) {
  HostedModule& host = env->host();
  for (auto _ : state) {
    host.load(signOn);
    state.PauseTiming();
    host.unload();
    state.ResumeTiming();
  }
}

void first_paint_embedded(benchmark::State& state) {
  Guarded(state, [&] { FirstPaints(state, env->embedded(WindowDatabase::kCompany)); });
}

void first_paint_http(benchmark::State& state) {
  Guarded(state, [&] { FirstPaints(state, env->network(WindowDatabase::kCompany)); });
}

void reference_first_paint(benchmark::State& state) {
  Guarded(state, [&] {
    const ModuleSurvey& survey = env->survey();
    PlainFirstPaint plain(survey, env->database().path(), WindowDatabase::kUser,
                          WindowDatabase::kPassword);
    for (auto _ : state) {
      plain.open();
      state.PauseTiming();
      plain.close();
      state.ResumeTiming();
    }
    state.counters["widgets"] = survey.widgets;
    state.counters["grid_rows"] = survey.gridRows;
  });
}

void scroll_1000_plans(benchmark::State& state) {
  Guarded(state, [&] {
    HostedModule& host = env->host();
    host.load(env->embedded(WindowDatabase::kScrollCompany));
    GridScroll scroll(ModuleGridView());
    if (scroll.rows() != WindowDatabase::kScrollPlans)
      throw std::runtime_error("the grid shows " + std::to_string(scroll.rows()) + " plans");
    scroll.toFirst();
    std::chrono::steady_clock::duration worst{};
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      scroll.step();
      worst = std::max(worst, std::chrono::steady_clock::now() - start);
    }
    const int last = scroll.currentRow();
    host.unload();
    if (last != WindowDatabase::kScrollPlans - 1)
      throw std::runtime_error("the scroll ended on row " + std::to_string(last));
    state.SetItemsProcessed(state.iterations());
    state.counters["worst_step_ms"] = std::chrono::duration<double, std::milli>(worst).count();
  });
}

BENCHMARK(first_paint_embedded)->Iterations(kFirstPaints)->Unit(benchmark::kMillisecond);
BENCHMARK(first_paint_http)->Iterations(kFirstPaints)->Unit(benchmark::kMillisecond);
BENCHMARK(reference_first_paint)->Iterations(kFirstPaints)->Unit(benchmark::kMillisecond);
BENCHMARK(scroll_1000_plans)->Iterations(kScrollSteps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qtMessages = qInstallMessageHandler(DropPlatformNotices);
  return RunQtBenchmarks(argc, argv, "bench_window", env, [] {
    zuvararu::embedded::RegisterEmbeddedProtocol();
    RegisterHttpProtocols();
  });
}
