/*
 * Checks that loading the format settings from the locale variables gives Colombian values when no
 * usable locale is named, and the locale's own values when one is installed. The fixture unsets
 * the variables first, a test sets the ones it needs and calls LoadFormatSettingsFromLocale, and
 * the result is read through the reference that FormatSettings() returns. Both that object and the
 * environment outlive a single test, so the fixture puts them back afterwards.
 */
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets locale variables for one test and puts back the environment and the settings.
class LocaleEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = FormatSettings();
    for (const char* var : kVars) {
      const char* value = std::getenv(var);
      // The text is copied because getenv's pointer may go stale once the variable changes. An
      // empty optional records a variable that was not set, which differs from one set to empty
      // text.
      env_.emplace_back(var, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(var);
    }
  }
  void TearDown() override {
    for (const auto& [var, value] : env_) {
      if (value) {
        setenv(var, value->c_str(), 1);
      } else {
        unsetenv(var);
      }
    }
    FormatSettings() = saved_;
  }

  static void expectColombian(const TFormatSettings& s) {
    EXPECT_EQ(s.ShortDateFormat, u"d/MM/yyyy");
    EXPECT_EQ(s.LongTimeFormat, u"hh:nn:ss");
    EXPECT_EQ(s.DateSeparator, u'/');
    EXPECT_EQ(s.TimeSeparator, u':');
    EXPECT_EQ(s.DecimalSeparator, u',');
    EXPECT_EQ(s.ThousandSeparator, u'.');
    EXPECT_EQ(s.CurrencyString, u"$");
    EXPECT_EQ(s.CurrencyFormat, 0);
    EXPECT_EQ(s.CurrencyDecimals, 2);
  }

  static constexpr const char* kVars[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LANG"};

 private:
  TFormatSettings saved_;
  std::vector<std::pair<const char*, std::optional<std::string>>> env_;
};

TEST_F(LocaleEnvironment, ColombianValues) { expectColombian(ColombianFormatSettings()); }

TEST_F(LocaleEnvironment, PlainOrMissingLocaleFallsBackToColombian) {
  struct Case {
    const char* var;
    const char* value;
  };
  const Case cases[] = {
      {nullptr, nullptr},    {"LANG", "C"},          {"LANG", "POSIX"},
      {"LC_ALL", "C.UTF-8"}, {"LANG", "xx_NOWHERE"}, {"LC_NUMERIC", "C"},
  };
  for (const Case& c : cases) {
    // Without this, LC_ALL left from one case would override the LANG that the next case sets.
    for (const char* var : kVars) unsetenv(var);
    if (c.var) setenv(c.var, c.value, 1);
    // No case expects '#', so a load that left the old separator in place would fail here.
    FormatSettings().DecimalSeparator = u'#';
    LoadFormatSettingsFromLocale();
    SCOPED_TRACE(c.value ? c.value : "(none)");
    expectColombian(FormatSettings());
  }
}

TEST_F(LocaleEnvironment, InstalledLocaleIsRead) {
  struct Case {
    const char* locale;
    char16_t decimal, thousands;
    const char16_t* shortDate;
  };
  // The bootstrap script generates both locales.
  const Case cases[] = {
      {"en_US.UTF-8", u'.', u',', u"MM/dd/yyyy"},
      {"es_CO.UTF-8", u',', u'.', u"dd/MM/yy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // GTEST_SKIP returns from the test, so a missing locale also ends the cases after it. This
    // setlocale call only probes: the C locale is back before the load, which has to find the
    // locale through LC_ALL.
    if (!std::setlocale(LC_ALL, c.locale)) GTEST_SKIP() << c.locale << " not installed";
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", c.locale, 1);
    LoadFormatSettingsFromLocale();
    EXPECT_EQ(FormatSettings().DecimalSeparator, c.decimal);
    EXPECT_EQ(FormatSettings().ThousandSeparator, c.thousands);
    EXPECT_EQ(FormatSettings().ShortDateFormat, c.shortDate);
    EXPECT_EQ(FormatSettings().DateSeparator, u'/');
  }
}

TEST_F(LocaleEnvironment, SettingsAreProcessWideAndWritable) {
  // The write goes through one call and the read through another, so this passes only if both
  // reach the same object.
  FormatSettings().ShortDateFormat = UnicodeString();
  EXPECT_TRUE(FormatSettings().ShortDateFormat.isEmpty());
  FormatSettings().ShortDateFormat = u"dd/MM/yyyy";
  EXPECT_EQ(FormatSettings().ShortDateFormat, u"dd/MM/yyyy");
}

}  // namespace
