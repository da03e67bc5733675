// The value-list dialog's cost to a clerk over a long list, each case beside the plainest
// way of doing the same work, in the same run. The database is a demo one whose company 1
// has 5,000 third parties more than its twenty (ThirdPartyDatabase); the module's real
// main window is signed on to it on the embedded server ("local").
// open_5000 clicks the plan window's third-party picker, whose query lists every row at
// once, and times it from the click to the dialog's painted grid: the query on the
// server, the rows into the dialog's list, the field combo and the grid's first paint.
// The closing (Cancel) is not timed. reference_open_5000 runs the same query with Qt's
// own QSqlQueryModel on the QSQLITE driver over the same file, fetches to the last row
// and paints a QTableView of the grid's size once (PlainValueList).
// search_keystroke types one letter into the open dialog's incremental search
// (edtBusqueda) on the names column, as a key press on its edit, and times it to the
// repainted grid; the letters alternate between Y and Z, whose names lie near the end of
// the list, about 190 rows apart, so that every key searches far and moves the grid.
// Emptying the search between keys is not timed; worst_key_ms is the slowest key.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/support/QtBenchmarks.h"
#include "bench/valuelist/PickerDialog.h"
#include "bench/valuelist/PlainValueList.h"
#include "bench/valuelist/ThirdPartyDatabase.h"
#include "server/embedded/EmbeddedProtocol.h"

namespace {

constexpr int kOpenings = 20;
constexpr int kKeys = 200;
constexpr std::chrono::seconds kPaintLimit{10};
constexpr int kNamesColumn = 1;  // NOM_TERC in the picker's query
constexpr const char* kPickerQuery =
    "SELECT  COD_TERC, NOM_TERC , APE_TERC\r\n  FROM GN_TERCE \r\n WHERE COD_EMPR = 1\r\n";

struct Environment {
  ThirdPartyDatabase database;
  PickerDialog picker{database.path(), ThirdPartyDatabase::kCompany};
  PlainValueList plain{database.path(), QString::fromLatin1(kPickerQuery)};
};

Environment* env = nullptr;

double Seconds(std::chrono::steady_clock::duration elapsed) {
  return std::chrono::duration<double>(elapsed).count();
}

void CheckRows(int shown) {
  if (shown != env->database.rows())
    throw std::runtime_error("the list shows " + std::to_string(shown) + " rows of " +
                             std::to_string(env->database.rows()));
}

void open_5000(benchmark::State& state) {
  Guarded(state, [&] {
    int shown = 0;
    for (auto _ : state)
      state.SetIterationTime(
          Seconds(env->picker.open([&] { shown = env->picker.dialog().CdsTmp->RecordCount(); })));
    CheckRows(shown);
    state.counters["rows"] = shown;
  });
}

void reference_open_5000(benchmark::State& state) {
  Guarded(state, [&] {
    int shown = 0;
    for (auto _ : state) {
      state.SetIterationTime(Seconds(env->plain.open()));
      shown = env->plain.rows();
      env->plain.close();
    }
    CheckRows(shown);
    state.counters["rows"] = shown;
  });
}

// Types `letter` into the search edit as a key press and release.
void TypeKey(QWidget& edit, char letter) {
  const auto key = static_cast<Qt::Key>(Qt::Key_A + (letter - 'A'));
  const QString text(QChar::fromLatin1(letter));
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&edit, &press);
  QApplication::sendEvent(&edit, &release);
}

// The keys of one open dialog; the error that ended them, or empty.
std::string SearchKeys(benchmark::State& state, std::chrono::steady_clock::duration& worst) {
  TCaptura& dialog = env->picker.dialog();
  PaintWait& paints = env->picker.gridPaints();
  auto* edit = qobject_cast<QLineEdit*>(dialog.edtBusqueda->widget());
  if (!edit) return "the search edit has no line edit";
  dialog.CmbCampos->setItemIndex(kNamesColumn);
  if (dialog.CmbCampos->Codigos()[kNamesColumn] != u"NOM_TERC") return "no names column";
  const TField& name = *dialog.CdsTmp->FieldByName(u"NOM_TERC");
  int typed = 0;
  for (auto _ : state) {
    const char letter = typed++ % 2 == 0 ? 'Z' : 'Y';
    dialog.edtBusqueda->setText(u"");
    QCoreApplication::processEvents();
    paints.reset();
    const auto start = std::chrono::steady_clock::now();
    TypeKey(*edit, letter);
    const bool painted = paints.wait(kPaintLimit);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(Seconds(elapsed));
    worst = std::max(worst, elapsed);
    if (!painted) return "the grid did not repaint after a key";
    if (name.AsString().toUtf8().front() != letter)
      return "the search for " + std::string(1, letter) + " stopped at " + name.AsString().toUtf8();
  }
  return {};
}

void search_keystroke(benchmark::State& state) {
  Guarded(state, [&] {
    std::string error;
    std::chrono::steady_clock::duration worst{};
    env->picker.open([&] { error = SearchKeys(state, worst); });
    if (!error.empty()) throw std::runtime_error(error);
    state.counters["worst_key_ms"] = std::chrono::duration<double, std::milli>(worst).count();
  });
}

BENCHMARK(open_5000)->Iterations(kOpenings)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(reference_open_5000)
    ->Iterations(kOpenings)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(search_keystroke)->Iterations(kKeys)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, "bench_valuelist", env,
                         [] { zuvararu::embedded::RegisterEmbeddedProtocol(); });
}
