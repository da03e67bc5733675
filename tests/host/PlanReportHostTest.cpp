// yanuva-host writing the plan report from the command line, signed on to a fresh embedded
// demo database: a whole PDF and JPEG pages written, and every refusal said on standard
// error with a non-zero exit and nothing lost.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>

#include "server/DatabaseAdmin.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/TestDatabase.h"

using zuvararu::InitializeDatabase;

namespace {

constexpr char kSqlitePrefix[] = "sqlite:";
constexpr int kCompanyPlans = 340;  // company 1 of the demo data

struct HostRun {
  int exitCode;
  QString out;
  QString err;
};

class PlanReportHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    db_ = new TestDatabase("sqlite");
    InitializeDatabase(db_->url(), true);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  // The host signed on as DEMO to company 1, the password through the environment.
  static HostRun runHost(const QStringList& arguments, const QString& password = "demo") {
    const QString database = QString::fromStdString(db_->url()).mid(sizeof kSqlitePrefix - 1);
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");  // the report run needs no display of its own
    // As the clerks run it: Qt sets the C library's locale from the environment at start.
    env.insert("LC_ALL", "es_CO.UTF-8");
    env.insert("YANUVA_PASSWORD", password);
    host.setProcessEnvironment(env);
    host.start(YANUVA_HOST_PATH,
               QStringList{"--module", ZIRIRIDA_PATH, "--protocol", "local", "--server", database,
                           "--alias", "YANUVA", "--user", "DEMO", "--company", "1"} +
                   arguments);
    host.closeWriteChannel();
    EXPECT_TRUE(host.waitForFinished(120000));
    return {host.exitCode(), QString::fromUtf8(host.readAllStandardOutput()),
            QString::fromUtf8(host.readAllStandardError())};
  }

  QTemporaryDir dir_;
  static TestDatabase* db_;
};

TestDatabase* PlanReportHost::db_ = nullptr;

TEST_F(PlanReportHost, WritesTheCompanysPlansAsOnePdfAndSaysWhere) {
  const QString path = dir_.filePath("planes.pdf");
  const HostRun run = runHost({"--report-pdf", path});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "Informe guardado en: " + path + "\n");
  EXPECT_EQ(run.err.toStdString(), "") << "only its own lines";

  const PdfReadBack pdf(path.toStdString());
  ASSERT_EQ(pdf.pageCount(), kCompanyPlans / 5 + 1);  // five plans a page, then the count
  EXPECT_EQ(pdf.find("Industrias Andinas S.A.", 1).size(), 1u);
  EXPECT_EQ(pdf.find("Usuario: DEMO", 1).size(), 1u);
  // The first plan's amount, cents included, in our own format settings.
  EXPECT_EQ(pdf.find("$3.650.000,50", 1).size(), 1u);
  EXPECT_EQ(pdf.find("Total Registros", pdf.pageCount()).size(), 1u);
  EXPECT_EQ(pdf.find(std::to_string(kCompanyPlans), pdf.pageCount()).size(), 1u);
  pdf.savePagesAsPng(std::string(YANUVA_TEST_ARTEFACTS) + "/plan-report", "host-report-pdf", 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path().toStdString()),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file left beside the report";
}

// The company named is the one written, here the user's second one.
TEST_F(PlanReportHost, WritesTheCompanyNamedOnTheCommandLine) {
  const QString path = dir_.filePath("planes.pdf");
  const HostRun run = runHost({"--report-pdf", path, "--company", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const PdfReadBack pdf(path.toStdString());
  EXPECT_EQ(pdf.find("Comercializadora del Caribe Ltda.", 1).size(), 1u);
  EXPECT_TRUE(pdf.find("Industrias Andinas S.A.", 1).empty());
}

TEST_F(PlanReportHost, WritesOneJpegPerPageIntoANewFolder) {
  const QString folder = dir_.filePath("imagenes");
  const HostRun run = runHost({"--report-jpeg", folder});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), kCompanyPlans / 5 + 1);
  EXPECT_EQ(lines.front(), "Informe guardado en: " + folder + "/PlanEducacional_1.jpg");
  for (const QString& line : lines)
    EXPECT_TRUE(std::filesystem::exists(line.mid(line.indexOf(": ") + 2).toStdString()));
}

struct RefusalCase {
  const char* name;
  // The arguments, given the test's folder; the password through the environment.
  std::function<QStringList(const QString& dir)> arguments;
  const char* password;
  // The last line of standard error, given the test's folder; empty: any clear text.
  std::function<QString(const QString& dir)> message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// `option` (with the path `inTheFolder` in the test's folder, when given) for `company`.
std::function<QStringList(const QString&)> withCompany(const char* option, const char* inTheFolder,
                                                       const char* company) {
  return [=](const QString& dir) {
    QStringList arguments{option};
    if (inTheFolder) arguments << dir + inTheFolder;
    return arguments << "--company" << company;
  };
}

std::function<QString(const QString&)> said(const char* message) {
  return [=](const QString&) { return QString::fromUtf8(message); };
}

const RefusalCase kRefusals[] = {
    {"WrongPassword",
     [](const QString& dir) {
       return QStringList{"--report-pdf", dir + "/planes.pdf"};
     },
     "s3creto-malo", nullptr},
    {"FolderThatDoesNotExist",
     [](const QString& dir) {
       return QStringList{"--report-pdf", dir + "/falta/planes.pdf"};
     },
     "demo",
     [](const QString& dir) {
       return "No se puede escribir " + dir + "/falta/planes.pdf: la carpeta " + dir +
              "/falta no existe";
     }},
    {"PathIsAFolder",
     [](const QString& dir) {
       return QStringList{"--report-pdf", dir};
     },
     "demo", [](const QString& dir) { return "No se puede escribir " + dir + ": es una carpeta"; }},
    {"JpegFolderUnderAFile",
     [](const QString& dir) {
       return QStringList{"--report-jpeg", dir + "/planes.pdf/hojas"};
     },
     "demo",
     [](const QString& dir) {
       return "No se puede crear la carpeta " + dir + "/planes.pdf/hojas";
     }},
    {"EmptyPath", [](const QString&) { return QStringList{"--report-pdf="}; }, "demo",
     [](const QString&) { return QString("Falta el valor de la opción --report-pdf"); }},
    {"BesideSession",
     [](const QString& dir) {
       return QStringList{"--report-pdf", dir + "/x.pdf", "--session"};
     },
     "demo",
     [](const QString&) { return QString("La opción --report-pdf no se combina con --session"); }},
    // A company asked for is the one written, or nothing is: never the user's first instead.
    {"CompanyNotTheUsers", withCompany("--report-pdf", "/planes.pdf", "5"), "demo",
     said("La empresa 5 no es una de las empresas del usuario DEMO")},
    {"CompanyNotANumber", withCompany("--report-pdf", "/planes.pdf", "abc"), "demo",
     said("La empresa no es un número: abc")},
    {"JpegCompanyNotTheUsers", withCompany("--report-jpeg", "/hojas", "5"), "demo",
     said("La empresa 5 no es una de las empresas del usuario DEMO")},
    {"JpegCompanyNotANumber", withCompany("--report-jpeg", "/hojas", "1x"), "demo",
     said("La empresa no es un número: 1x")},
    {"SessionCompanyNotTheUsers", withCompany("--session", nullptr, "5"), "demo",
     said("La empresa 5 no es una de las empresas del usuario DEMO")},
    {"SessionCompanyNotANumber", withCompany("--session", nullptr, "abc"), "demo",
     said("La empresa no es un número: abc")},
};

class PlanReportRefusal : public PlanReportHost,
                          public ::testing::WithParamInterface<RefusalCase> {};

// A report written before stays as it was whatever the refusal.
TEST_P(PlanReportRefusal, SaysWhyExitsNonZeroAndKeepsTheEarlierFile) {
  const RefusalCase& c = GetParam();
  const QString earlier = dir_.filePath("planes.pdf");
  { std::ofstream(earlier.toStdString()) << "informe anterior"; }

  const HostRun run = runHost(c.arguments(dir_.path()), c.password);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  // The host's own message ends standard error, after whatever Qt said while loading.
  const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
  const std::string said = lines.isEmpty() ? std::string() : lines.back().toStdString();
  if (c.message) {
    EXPECT_EQ(said, c.message(dir_.path()).toStdString());
  } else {
    EXPECT_GT(said.size(), 10u) << run.err.toStdString();
  }
  EXPECT_FALSE(run.err.contains(c.password));

  std::ifstream in(earlier.toStdString());
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "informe anterior");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"planes.pdf"})
      << "nothing written beside the earlier report";
}

INSTANTIATE_TEST_SUITE_P(Host, PlanReportRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
