// The module in hosts that know it only by its C entry points (PlainHost.cpp): one with no
// Qt object and nothing of ours, whose process gets its QApplication from the module, and one
// with a QApplication of its own. Each signs on to the embedded server and to a serve
// process, resizes the window, unloads and closes the module file, and must end with exit
// status 0: no abort, and in sanitizer builds no error or leak.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "server/DatabaseAdmin.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/TestDatabase.h"

namespace {

enum class Host { Plain, Qt };

struct HostCase {
  const char* name;
  Host host;
  const char* protocol;  // "local": a new SQLite file in the test's folder; "http": serve
  // The module opened through a folder that holds nothing else (a link to the module file).
  bool moduleAlone;
  // The last line of standard error; null for a clean run (exit status 0).
  const char* error;
};

void PrintTo(const HostCase& c, std::ostream* out) { *out << c.name; }

const HostCase kHosts[] = {
    {"PlainHostOnTheEmbeddedServer", Host::Plain, "local", false, nullptr},
    {"PlainHostOverHttp", Host::Plain, "http", false, nullptr},
    {"QtHostOnTheEmbeddedServer", Host::Qt, "local", false, nullptr},
    {"QtHostOverHttp", Host::Qt, "http", false, nullptr},
    {"PlainHostWithAProtocolNobodyOffers", Host::Plain, "DCOM", false,
     "YOpLoadDllW: Protocolo de conexión desconocido: DCOM"},
    {"ModuleWithoutTheEmbeddedTransportBesideIt", Host::Plain, "local", true,
     "YOpLoadDllW: No se puede cargar el transporte del protocolo local "
     "(%1/libzuvararu_embedded.so.1): %1/libzuvararu_embedded.so.1: cannot open shared "
     "object file: No such file or directory"},
};

class AnyHost : public testing::TestWithParam<HostCase> {
 protected:
  static void SetUpTestSuite() {
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    db_ = new TestDatabase("sqlite");
    zuvararu::InitializeDatabase(db_->url(), true);
    serve_ = new ServeProcess(
        {"serve", "--database", db_->url(), "--listen", "127.0.0.1:0"},
        testing::TempDir() + "any-host-serve-" + std::to_string(getpid()) + ".log");
    port_ = serve_->waitForPort();
  }
  static void TearDownTestSuite() {
    delete serve_;
    serve_ = nullptr;
    delete db_;
    db_ = nullptr;
  }

  QString server(const char* protocol) const {
    if (QLatin1String(protocol) == QLatin1String("http"))
      return QStringLiteral("127.0.0.1:%1").arg(port_);
    return dir_.filePath("embebida.sqlite");
  }

  QTemporaryDir dir_;
  static TestDatabase* db_;
  static ServeProcess* serve_;
  static int port_;
};

TestDatabase* AnyHost::db_ = nullptr;
ServeProcess* AnyHost::serve_ = nullptr;
int AnyHost::port_ = 0;

TEST_P(AnyHost, OpensResizesAndUnloadsTheModule) {
  const HostCase& c = GetParam();
  ASSERT_NE(port_, 0) << serve_->log();
  QString module = ZIRIRIDA_PATH;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (c.moduleAlone) {
    const QString folder = dir_.filePath("solo");
    ASSERT_TRUE(QDir().mkpath(folder));
    module = folder + "/ZIrIrida.ymdl";
    ASSERT_TRUE(QFile::link(ZIRIRIDA_PATH, module));
    // The module's own libraries from the build, as an installed system finds them.
    env.insert("LD_LIBRARY_PATH", QFileInfo(ZIRIRIDA_PATH).absolutePath());
  }
  if (c.host == Host::Plain) {
    // No platform chosen and no display: the module's application goes offscreen itself.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
  } else {
    env.insert("QT_QPA_PLATFORM", "offscreen");
  }
  const QString runtime = dir_.filePath("xdg");
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  env.insert("XDG_RUNTIME_DIR", runtime);
  env.insert("YANUVA_PASSWORD", "demo");

  QProcess host;
  host.setProcessEnvironment(env);
  host.start(c.host == Host::Plain ? PLAIN_HOST_PATH : QT_HOST_PATH,
             {module, c.protocol, server(c.protocol), "DEMO", "1"});
  ASSERT_TRUE(host.waitForFinished(120000));
  const QString err = QString::fromUtf8(host.readAllStandardError());
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << err.toStdString();
  if (!c.error) {
    EXPECT_EQ(host.exitCode(), 0) << err.toStdString();
    return;
  }
  EXPECT_EQ(host.exitCode(), 1) << err.toStdString();
  const QStringList lines = err.split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  const QString error =
      QString::fromUtf8(c.error).replace(QLatin1String("%1"), QFileInfo(module).absolutePath());
  EXPECT_EQ(lines.back().toStdString(), error.toStdString());
}

// The embedded server reaches the module only at run time: its file names no library of
// the server among those it needs.
TEST(ModuleFile, NeedsNoLibraryOfTheServer) {
  QProcess readelf;
  readelf.start("readelf", {"--dynamic", ZIRIRIDA_PATH});
  ASSERT_TRUE(readelf.waitForFinished(30000));
  const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
  ASSERT_TRUE(dynamic.contains("libyremote.so")) << dynamic.toStdString();
  EXPECT_FALSE(dynamic.contains("zuvararu")) << dynamic.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Entry, AnyHost, testing::ValuesIn(kHosts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
