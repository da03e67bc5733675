#include <gtest/gtest.h>

#include <algorithm>

#include "host/HostOptions.h"
#include "platform/rtl/Exceptions.h"

namespace {

TEST(HostOptions, EveryOptionReachesItsField) {
  // Values follow as the next argument, except --company=12, which carries its value inline. The
  // default path differs from the --module value, so an ignored --module would show.
  const HostOptions o =
      ParseHostOptions({"--module",     "/m.ymdl",    "--protocol",      "DCOM",
                        "--alias",      "A",          "--server",        "srv",
                        "--user",       "ana",        "--password-file", "/p",
                        "--company=12", "--params",   "x \"y z\"",       "--client",
                        "1;2",          "--platform", "offscreen",       "--screenshot",
                        "s.png",        "--session",  "--version"},
                       "/default");
  EXPECT_EQ(o.modulePath, "/m.ymdl");
  EXPECT_EQ(o.protocol, "DCOM");
  EXPECT_EQ(o.alias, "A");
  EXPECT_EQ(o.server, "srv");
  EXPECT_EQ(o.user, "ana");
  EXPECT_EQ(o.passwordFile, "/p");
  EXPECT_EQ(o.company, "12");
  EXPECT_EQ(o.params, "x \"y z\"");
  EXPECT_EQ(o.client, "1;2");
  EXPECT_EQ(o.platform, "offscreen");
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_TRUE(o.session);
  EXPECT_TRUE(o.version);
  // --help is the one flag left out of the list, so it must stay false while its neighbours are
  // set.
  EXPECT_FALSE(o.help);
}

// Each way of giving a value, and the flags, as a user may write them.
struct Written {
  const char* name;
  QStringList arguments;
  QString HostOptions::*field;
  const char* value;
};

class HostOptionsWritten : public testing::TestWithParam<Written> {};

TEST_P(HostOptionsWritten, ReachTheField) {
  const HostOptions o = ParseHostOptions(GetParam().arguments, "/d");
  EXPECT_EQ(o.*(GetParam().field), GetParam().value);
}

const Written kWritten[] = {
    {"Separate", {"--protocol", "http"}, &HostOptions::protocol, "http"},
    {"Inline", {"--protocol=http"}, &HostOptions::protocol, "http"},
    {"InlineWithEquals", {"--params=a=b"}, &HostOptions::params, "a=b"},
    {"InlineEmpty", {"--user="}, &HostOptions::user, ""},
    {"ValueLikeAnOption", {"--params", "--session"}, &HostOptions::params, "--session"},
    {"SingleDash", {"-server", "h:1"}, &HostOptions::server, "h:1"},
    {"LastOneCounts", {"--user", "ana", "--user=luis"}, &HostOptions::user, "luis"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostOptionsWritten, testing::ValuesIn(kWritten),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostOptions, HelpHasItsShortForm) {
  EXPECT_TRUE(ParseHostOptions({"-h"}, "/d").help);
  EXPECT_TRUE(ParseHostOptions({"--help"}, "/d").help);
  EXPECT_FALSE(ParseHostOptions({}, "/d").help);
}

TEST(HostOptions, ModuleDefaultsToTheOneBesideTheHost) {
  EXPECT_EQ(ParseHostOptions({}, "/bin/ZIrIrida.ymdl").modulePath, "/bin/ZIrIrida.ymdl");
}

struct BadArguments {
  const char* name;
  QStringList arguments;
  const char* message;
};

class HostOptionsErrors : public testing::TestWithParam<BadArguments> {};

TEST_P(HostOptionsErrors, RaiseTheUserFacingText) {
  try {
    ParseHostOptions(GetParam().arguments, "/d");
    // Reached only when nothing was raised; FAIL then returns from the test.
    FAIL() << "should have been refused";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message().toUtf8(), GetParam().message);
  }
}

const BadArguments kBad[] = {
    {"Unknown", {"--frobnicate"}, "Opción desconocida: --frobnicate"},
    {"MissingValue", {"--user"}, "Falta el valor de la opción --user"},
    {"Stray", {"ana"}, "Argumento inesperado: ana"},
    {"UnknownSingleDash", {"-x"}, "Opción desconocida: -x"},
    {"UnknownAfterAGoodOne", {"--user", "ana", "--userr=b"}, "Opción desconocida: --userr=b"},
    {"MissingValueAtTheEnd", {"--session", "--company"}, "Falta el valor de la opción --company"},
    {"ReportWithoutPath", {"--report-pdf="}, "Falta el valor de la opción --report-pdf"},
    {"FlagWithValue", {"--session=1"}, "La opción --session no lleva valor"},
    {"StrayAfterOptions", {"--user", "ana", "luis"}, "Argumento inesperado: luis"},
    {"ReportBesideSession",
     {"--report-pdf", "i.pdf", "--session"},
     "La opción --report-pdf no se combina con --session"},
    {"ReportBesideScreenshot",
     {"--report-jpeg=carpeta", "--screenshot", "s.png"},
     "La opción --report-jpeg no se combina con --screenshot"},
    {"PasswordRefused",
     {"--password", "x"},
     "La clave no se acepta en la línea de órdenes: use --password-file o la variable "
     "YANUVA_PASSWORD"},
    {"PasswordShortRefused",
     {"-p", "x"},
     "La clave no se acepta en la línea de órdenes: use --password-file o la variable "
     "YANUVA_PASSWORD"},
    {"PasswordInlineRefused",
     {"--password=x"},
     "La clave no se acepta en la línea de órdenes: use --password-file o la variable "
     "YANUVA_PASSWORD"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostOptionsErrors, testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostOptions, HelpListsEveryOption) {
  const QString help = HostHelpText();
  // The list is kept by hand: an option added to the parser is checked here only once its name is
  // added too.
  for (const char* option :
       {"--module", "--protocol", "--alias", "--server", "--user", "--password-file", "--company",
        "--params", "--client", "--platform", "--screenshot", "--session", "--version", "--help"}) {
    EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
  }
}

TEST(HostOptions, HelpListsEverySettingWithItsDefault) {
  const QStringList lines = HostHelpText().split(u'\n');
  for (const auto& [name, byDefault] :
       {std::pair{"YANUVA_PASSWORD", "-"}, std::pair{"YANUVA_HTTP_CONNECT_TIMEOUT_MS", "5000"},
        std::pair{"YANUVA_HTTP_TIMEOUT_MS", "60000"}, std::pair{"YANUVA_CA_FILE", "-"}}) {
    const auto row = std::find_if(lines.begin(), lines.end(), [name](const QString& line) {
      return line.trimmed().startsWith(QLatin1String(name) + u' ');
    });
    ASSERT_NE(row, lines.end()) << name;
    EXPECT_EQ(row->simplified().section(u' ', 1, 1), QLatin1String(byDefault)) << name;
  }
}

}  // namespace
