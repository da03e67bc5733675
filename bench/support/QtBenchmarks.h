#pragma once
// What the benchmarks that show windows share: a case whose error skips it with the
// error's text, and a main that makes the QApplication (offscreen unless the caller chose
// another platform), registers the protocols, builds the benchmark's environment once and
// runs the cases against it.
// Thread rule: the user-interface thread, which runs main.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

// Runs a case; when it raises, the case is skipped with the error's text.
template <class Case>
void Guarded(benchmark::State& state, Case run) {
  try {
    run();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// `environment` points at the Environment while the cases run. Returns main's exit code.
template <class Environment>
int RunQtBenchmarks(int argc, char** argv, const char* program, Environment*& environment,
                    const std::function<void()>& registerProtocols) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Qt keeps argc and argv: they outlive the application here.
  QApplication app(argc, argv);
  registerProtocols();
  try {
    Environment built;
    environment = &built;
    benchmark::RunSpecifiedBenchmarks();
    environment = nullptr;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
