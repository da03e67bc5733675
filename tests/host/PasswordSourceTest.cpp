/*
 * Checks the order in which ResolvePassword tries its sources: the file, then the variable, then
 * the prompt, and an empty password when there is none. A source that is given but empty still
 * decides the result.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "host/PasswordSource.h"
#include "platform/rtl/Exceptions.h"

namespace {

class PasswordSourceTest : public testing::Test {
 protected:
  // Each call overwrites the same file. The QFile closes as it goes out of scope, so the content
  // is on disk before the caller reads it.
  QString writeFile(const QByteArray& content) {
    const QString path = dir_.filePath("clave");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(PasswordSourceTest, FileComesFirstAndCountsToItsFirstLineBreak) {
  const struct {
    QByteArray content;
    const char* expected;
  } cases[] = {{"s3creto\n", "s3creto"},
               {"s3creto\r\nresto", "s3creto"},
               {"sin salto", "sin salto"},
               {"", ""},
               {"con blancos  \n", "con blancos  "},
               {"añ\n", "añ"}};
  for (const auto& c : cases) {
    // The variable and the prompt are both filled in, so falling past the file, even an empty one,
    // would show as "variable" or "x".
    PasswordSources sources{writeFile(c.content), QString("variable"), [] { return QString("x"); }};
    EXPECT_EQ(ResolvePassword(sources), QString::fromUtf8(c.expected)) << c.content.constData();
  }
}

TEST_F(PasswordSourceTest, ThenTheVariableThenThePromptThenEmpty) {
  EXPECT_EQ(ResolvePassword({QString(), QString("var"), [] { return QString("tty"); }}), "var");
  // A variable set to nothing is a value; only nullopt lets the prompt be asked.
  EXPECT_EQ(ResolvePassword({QString(), QString(""), [] { return QString("tty"); }}), "");
  EXPECT_EQ(ResolvePassword({QString(), std::nullopt, [] { return QString("tty"); }}), "tty");
  EXPECT_EQ(ResolvePassword({QString(), std::nullopt, nullptr}), "");
}

TEST_F(PasswordSourceTest, UnreadableFileIsAnError) {
  const QString missing = dir_.filePath("no-existe");
  try {
    // The variable is set here, so quietly passing over the unreadable file would return "var" and
    // reach FAIL.
    ResolvePassword({missing, QString("var"), nullptr});
    FAIL() << "should have failed";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message().toUtf8(),
              "No se puede leer el archivo de clave: " + missing.toStdString());
  }
}

}  // namespace
