/*
 * Checks how ParseHostOptions turns an argument list into a HostOptions value and which texts it
 * raises for arguments it refuses. One long parse covers the accepted forms, a table of bad lists
 * covers the refusals, and a last test looks for option names in the help text. The parser's
 * second argument is the module path used when no --module is given.
 */
#include <gtest/gtest.h>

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

// Messages are compared whole, as UTF-8. The two password rows cover both ways of passing a value,
// and neither expected text repeats the value.
const BadArguments kBad[] = {
    {"Unknown", {"--frobnicate"}, "Opción desconocida: --frobnicate"},
    {"MissingValue", {"--user"}, "Falta el valor de la opción --user"},
    {"Stray", {"ana"}, "Argumento inesperado: ana"},
    {"FlagWithValue", {"--session=1"}, "La opción --session no lleva valor"},
    {"PasswordRefused",
     {"--password", "x"},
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

}  // namespace
