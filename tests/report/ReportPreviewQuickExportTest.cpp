// The quick export's file names: the report's name, a free number when it is taken, and
// characters no file name may hold replaced.
#include "platform/report/ReportPreviewQuickExport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Each case fills a fresh temporary folder with the empty files it calls taken, asks for the
// export path of a report name and compares the whole path. With the plain name, (2) and (4)
// taken, the answer is (3), the first gap and not the number after the highest. Only the same name
// with the same extension counts as taken.
struct Naming {
  const char* name;
  std::string reportName;
  std::vector<const char*> taken;  // files already in the folder
  const char* expected;
};

class ReportPreviewQuickExportName : public ::testing::TestWithParam<Naming> {};

TEST_P(ReportPreviewQuickExportName, IsTheFirstFreeName) {
  QTemporaryDir folder;
  for (const char* name : GetParam().taken) {
    // Opening for writing is enough to create the file; its content plays no part.
    QFile file(folder.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(ReportQuickExportPath(folder.path().toStdString(), GetParam().reportName),
            folder.filePath(QString::fromUtf8(GetParam().expected)).toStdString());
}

// A slash left in the name would point into a subfolder, so it becomes an underscore like the
// colon and the quotes, while spaces and accents stay.
INSTANTIATE_TEST_SUITE_P(
    Folders, ReportPreviewQuickExportName,
    ::testing::Values(
        Naming{"TheReportsName", "Nómina", {}, "Nómina.pdf"},
        Naming{"InformeWithoutAName", "", {}, "Informe.pdf"},
        Naming{"SecondWhenTaken", "Nómina", {"Nómina.pdf"}, "Nómina (2).pdf"},
        Naming{"FirstGap",
               "Nómina",
               {"Nómina.pdf", "Nómina (2).pdf", "Nómina (4).pdf"},
               "Nómina (3).pdf"},
        Naming{"OtherReportsDoNotCount", "Nómina", {"Nómina.jpg", "Plan.pdf"}, "Nómina.pdf"},
        Naming{
            "NoFolderInTheName", "Nómina 01/2024: \"extra\"", {}, "Nómina 01_2024_ _extra_.pdf"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
