/*
 * Compares the name and value pairs ReadModuleIdentity returns for the built module with fixed
 * texts, order included. It then feeds it a text file, a cut-off module, the host program and a
 * missing path, each of which must raise the same message with its own path.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "host/ModuleIdentity.h"
#include "platform/rtl/Exceptions.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(ModuleIdentity, ReadsTheNoteOfTheModuleFile) {
  const Pairs expected{{"FileVersion", "18.0.1.1"},
                       {"ProductVersion", "18.0.0.0"},
                       {"Comments", "ZIrIrida"},
                       {"Language", "0x240A"},
                       {"CodePage", "1252"}};
  EXPECT_EQ(ReadModuleIdentity(ZIRIRIDA_PATH), expected);
}

// When nothing is raised the result is "no error", which differs from the expected message and so
// fails the comparison.
std::string errorOf(const std::string& path) {
  try {
    ReadModuleIdentity(path);
  } catch (const Exception& error) {
    return error.Message().toUtf8();
  }
  return "no error";
}

TEST(ModuleIdentity, FilesWithoutTheNoteAreRefused) {
  QTemporaryDir dir;
  const std::string notElf = dir.filePath("texto").toStdString();
  QFile file(QString::fromStdString(notElf));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The literal is split after \x7f because a hex escape takes in all the hex digits that follow,
  // and the E of ELF is one.
  file.write(
      "\x7f"
      "ELF esto no es un ELF");
  file.close();
  // A cut-off copy of the module: its section table lies past the end.
  const std::string cut = dir.filePath("cortado.ymdl").toStdString();
  QFile module(ZIRIRIDA_PATH);
  ASSERT_TRUE(module.open(QIODevice::ReadOnly));
  QFile cutFile(QString::fromStdString(cut));
  ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
  cutFile.write(module.read(4096));
  cutFile.close();

  for (const std::string& path :
       {notElf, cut, std::string(YANUVA_HOST_PATH), dir.filePath("no-existe").toStdString()}) {
    EXPECT_EQ(errorOf(path), "No se puede leer la identidad del módulo: " + path);
  }
}

}  // namespace
