// What a screen reader reads: the accessibility tree of the host with the module's plan
// window (both pages) and of the value-list dialog, read through AT-SPI by Debian's
// pyatspi (tests/host/accessible_controls.py) on the private X server, in the private
// D-Bus session the test runs in. Every control a clerk can work has a name of its own:
// not empty, no blanks around it, and no other control of its window with the same one
// (the entries of a menu are named within their menu).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/host/ClerkSession.h"

namespace {

struct Control {
  std::string role;
  std::string name;
  std::string path;
};
using Window = std::vector<Control>;

class AccessibleNames : public ClerkSession {
 protected:
  void SetUp() override {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
      GTEST_SKIP() << "no D-Bus session: run the test under dbus-run-session";
    ClerkSession::SetUp();
  }

  // The windows of this process as AT-SPI reads them, while this process keeps answering.
  std::vector<Window> readTree() {
    QProcess reader;
    reader.start(PYTHON3,
                 {ACCESSIBLE_CONTROLS, QString::number(QCoreApplication::applicationPid())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 30000))
        << "the AT-SPI reader did not finish";
    const QByteArray out = reader.readAllStandardOutput();
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    std::vector<Window> windows;
    const auto tree = nlohmann::json::parse(out.toStdString(), nullptr, false);
    if (!tree.is_array()) {
      ADD_FAILURE() << "the reader wrote no tree: " << out.toStdString();
      return windows;
    }
    for (const auto& window : tree) {
      Window controls;
      for (const auto& c : window["controls"])
        controls.push_back({c["role"].get<std::string>(), c["name"].get<std::string>(),
                            c["path"].get<std::string>()});
      windows.push_back(controls);
    }
    return windows;
  }

  // The window that has a control named `name`; empty when none has.
  static Window windowWith(const std::vector<Window>& windows, const std::string& name) {
    for (const Window& window : windows)
      for (const Control& c : window)
        if (c.name == name) return window;
    return {};
  }

  // Every control named, trimmed and, menu entries aside, unique in its window.
  static void expectNamedOnce(const Window& window) {
    std::map<std::string, std::vector<std::string>> named;
    for (const Control& c : window) {
      SCOPED_TRACE(c.role + " at " + c.path);
      EXPECT_FALSE(c.name.empty()) << "a control without a name";
      if (c.name.empty()) continue;
      EXPECT_EQ(c.name.find_first_not_of(' '), 0u) << "'" << c.name << "' starts with a blank";
      EXPECT_EQ(c.name.find_last_not_of(' '), c.name.size() - 1)
          << "'" << c.name << "' ends with a blank";
      if (c.role != "menu item") named[c.name].push_back(c.role);
    }
    for (const auto& [name, roles] : named) EXPECT_EQ(roles.size(), 1u) << "'" << name << "'";
  }
};

TEST_F(AccessibleNames, EveryControlOfThePlanWindowAndTheValueListHasANameOfItsOwn) {
  const Window plans = windowWith(readTree(), "Planes educacionales");
  ASSERT_FALSE(plans.empty()) << "the plan window's grid is named as its plans";
  {
    SCOPED_TRACE("the plan window");
    expectNamedOnce(plans);
    // Both pages are read: the record form lies in the page not shown.
    for (const char* name : {"Identificación del beneficiario", "Buscar tercero",
                             "Elegir fecha de pago", "Número de cuotas", "Registro"})
      EXPECT_TRUE(windowWith({plans}, name).size()) << name;
    // The captions that open another program are links a screen reader can press.
    for (const char* name : {"Ver el contrato", "Ver el empleado", "Ver el beneficiario",
                             "Ver el tercero", "Ver el concepto"}) {
      const auto link = std::find_if(plans.begin(), plans.end(),
                                     [&](const Control& c) { return c.name == name; });
      EXPECT_TRUE(link != plans.end() && link->role == "link") << name;
    }
  }

  // The third party's value list, opened from its code with F4.
  ASSERT_NO_FATAL_FAILURE(showPage("TbShtFrm"));
  auto* code = widget<QLineEdit>("DBEdit5");
  code->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([code] { return code->hasFocus(); }, kWaitMs));
  std::vector<Window> withList;
  QTimer inside;
  QObject::connect(&inside, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != "Captura" || !withList.empty()) return;
    auto* grid = modal->findChild<QTableView*>("DBGrid1");
    if (!grid || grid->model()->rowCount() == 0) return;
    inside.stop();
    withList = readTree();
    modal->close();
  });
  inside.start(20);
  press(Qt::Key_F4);
  inside.stop();
  const Window list = windowWith(withList, "Búsqueda incremental");
  ASSERT_FALSE(list.empty()) << "the value list was read";
  SCOPED_TRACE("the value list");
  expectNamedOnce(list);
  EXPECT_TRUE(windowWith({list}, "Lista de valores").size());
}

}  // namespace
