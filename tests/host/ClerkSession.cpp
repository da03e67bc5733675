#include "tests/host/ClerkSession.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "platform/db/TDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/WinControl.h"
#include "server/DatabaseAdmin.h"
#include "server/embedded/EmbeddedProtocol.h"
#include "server/storage/Storage.h"
#include "suite/base/FormaMaestro.h"
#include "tests/host/EndToEndPlatform.h"

using zuvararu::InitializeDatabase;
using zuvararu::IsNull;
using zuvararu::OpenStorage;
using zuvararu::SqlResult;
using zuvararu::SqlValue;

namespace {

constexpr std::string_view kSqlitePrefix = "sqlite:";

// Fifteen digits print 0.1 as "0.1" without binary noise, and a whole double such as 2.0 as "2".
std::string AsText(const SqlValue& value) {
  if (IsNull(value)) return "NULL";
  if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
  if (const auto* number = std::get_if<double>(&value)) {
    std::ostringstream out;
    out << std::setprecision(15) << *number;
    return out.str();
  }
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return "<blob>";
}

}  // namespace

void ClerkSession::SetUp() {
  // The skip returns from SetUp, but gtest still calls TearDown, which therefore has to cope with
  // a window that was never made.
  if (const std::string missing = MissingDisplay(); !missing.empty()) GTEST_SKIP() << missing;
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  zuvararu::embedded::RegisterEmbeddedProtocol();
  db_ = std::make_unique<TestDatabase>("sqlite");
  InitializeDatabase(db_->url(), true);
  // The module takes the bare file path, while the test's own queries use the full URL.
  const std::string path = db_->url().substr(kSqlitePrefix.size());

  // Installed before the load, so that messages raised during it are recorded too. Both callbacks
  // hold `this`, and TearDown must replace them before the fixture is gone.
  Application->setExceptionDisplay(
      [this](const UnicodeString& message) { shown_.push_back(message.toUtf8()); });
  SetDialogResponder([this](const UnicodeString& text) {
    asked_.push_back(text.toUtf8());
    return answer_;
  });

  window_ = std::make_unique<TaskWindow>();
  try {
    window_->loadModule(
        ZIRIRIDA_PATH, {u"local", u"YANUVA", QString::fromStdString(path).toStdU16String(), u"DEMO",
                        u"demo", u"1", u"", u"18.0;2024-01-01"});
  } catch (const Exception& error) {
    FAIL() << "the module did not load: " << error.Message().toUtf8();
  }
  window_->show();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), kWaitMs));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kWaitMs));
  ASSERT_EQ(gridRows(), kCompanyPlans) << "the grid opens on company 1's plans";
}

void ClerkSession::TearDown() {
  if (window_) window_->close();
  window_.reset();
  SetDialogResponder({});
  if (Application) Application->setExceptionDisplay({});
  db_.reset();
}

TfrmFormaMaestro& ClerkSession::form() const {
  auto* form = dynamic_cast<TfrmFormaMaestro*>(
      FindControl(static_cast<HWND>(window_->dockedWindow()->winId())));
  if (!form) throw std::logic_error("the docked window is no maintenance window");
  return *form;
}

TDataSet& ClerkSession::plans() const { return *form().dtsFrm()->DataSet(); }

int ClerkSession::gridRows() const { return widget<QTableView>("DBGFrm")->model()->rowCount(); }

void ClerkSession::press(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = QApplication::focusWidget();
  QTest::keyClick(target ? target : window_->dockedWindow(), static_cast<Qt::Key>(key), modifiers);
}

// One F6 for each page is a full round, which bounds the loop. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void ClerkSession::showPage(const char* sheet) {
  auto* pages = widget<QTabWidget>("PgCtrlFrm");
  ASSERT_NE(pages, nullptr);
  const auto shown = [&] { return pages->currentWidget()->objectName() == sheet; };
  for (int tries = 0; !shown() && tries < pages->count(); ++tries) press(Qt::Key_F6);
  ASSERT_TRUE(QTest::qWaitFor(shown, kWaitMs)) << "F6 does not reach " << sheet;
}

void ClerkSession::activate(QWidget* window) {
  // An X server may leave the input focus where a closed dialog had it, or give it back
  // late under load, ignoring the window's own request; a clerk clicks into the window.
  ASSERT_TRUE(QTest::qWaitFor(
      [window] {
        if (!window->isActiveWindow()) window->activateWindow();
        return window->isActiveWindow();
      },
      kWaitMs))
      << "the window does not become active";
}

void ClerkSession::typeInto(const char* name, const QString& text) {
  auto* edit = widget<QLineEdit>(name);
  ASSERT_NE(edit, nullptr) << name;
  ASSERT_NO_FATAL_FAILURE(activate(edit->window())) << name;
  edit->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, kWaitMs)) << name;
  QTest::keyClicks(edit, text);
}

std::vector<std::string> ClerkSession::storedRow(const std::string& sql) const {
  auto storage = OpenStorage(db_->url());
  auto connection = storage->acquire();
  const SqlResult result = connection->run(sql, {});
  // No row gives an empty vector, which differs from a row with a single null, {"NULL"}.
  if (result.rows.empty()) return {};
  std::vector<std::string> row;
  for (const SqlValue& value : result.rows.front()) row.push_back(AsText(value));
  return row;
}

int64_t ClerkSession::planCount(const std::string& where) const {
  // The parentheses keep an OR inside `where` from reaching past the company filter: "A = 1 OR B =
  // 2" still counts only company 1.
  return db_->scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1 AND (" + where + ")")
      .value_or(0);
}
