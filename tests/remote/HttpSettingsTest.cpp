// The HTTP client's settings read from the environment, and the malformed ones named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/remote/http/HttpSettings.h"
#include "platform/rtl/Exceptions.h"

namespace {

using yanuva::transport::HttpClientOptionsFor;
using yanuva::transport::MalformedHttpSetting;

constexpr const char* kNames[] = {"YANUVA_HTTP_CONNECT_TIMEOUT_MS", "YANUVA_HTTP_TIMEOUT_MS",
                                  "YANUVA_CA_FILE"};

// Each test starts and ends with none of the settings given.
class HttpSettings : public testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (const char* name : kNames) unsetenv(name);
  }
};

TEST_F(HttpSettings, NoneGivenLeavesTheDefaults) {
  EXPECT_EQ(MalformedHttpSetting(), "");
  const auto options = HttpClientOptionsFor("h:1", true);
  EXPECT_EQ(options.server, "h:1");
  EXPECT_TRUE(options.tls);
  EXPECT_EQ(options.connectTimeoutMs, 5000);
  EXPECT_EQ(options.totalTimeoutMs, 60000);
  EXPECT_EQ(options.caFile, "");
}

TEST_F(HttpSettings, WellFormedValuesReachTheOptions) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("http-settings-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string ca = (folder / "ca.pem").string();
  std::ofstream(ca) << "-----BEGIN CERTIFICATE-----\n";
  setenv("YANUVA_HTTP_CONNECT_TIMEOUT_MS", "250", 1);
  setenv("YANUVA_HTTP_TIMEOUT_MS", "2147483647", 1);
  setenv("YANUVA_CA_FILE", ca.c_str(), 1);
  EXPECT_EQ(MalformedHttpSetting(), "");
  const auto options = HttpClientOptionsFor("h:1", false);
  EXPECT_EQ(options.connectTimeoutMs, 250);
  EXPECT_EQ(options.totalTimeoutMs, 2147483647);
  EXPECT_EQ(options.caFile, ca);
  std::filesystem::remove_all(folder);
}

struct Malformed {
  const char* name;
  const char* setting;
  const char* value;
  std::string message;
};

class HttpSettingsMalformed : public HttpSettings, public testing::WithParamInterface<Malformed> {};

TEST_P(HttpSettingsMalformed, AreNamedAndRefusedWhenAClientIsMade) {
  setenv(GetParam().setting, GetParam().value, 1);
  EXPECT_EQ(MalformedHttpSetting(), GetParam().message);
  try {
    HttpClientOptionsFor("h:1", false);
    FAIL() << "should have been refused";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Message().toUtf8(), GetParam().message);
  }
}

Malformed badTime(const char* name, const char* setting, const char* value) {
  return {name, setting, value,
          "El ajuste " + std::string(setting) + "=\"" + value +
              "\" no es válido: debe ser un número entero de milisegundos de 1 a 2147483647"};
}

const Malformed kMalformed[] = {
    badTime("TimeNotANumber", "YANUVA_HTTP_TIMEOUT_MS", "abc"),
    badTime("TimeZero", "YANUVA_HTTP_TIMEOUT_MS", "0"),
    badTime("TimeWithUnit", "YANUVA_HTTP_CONNECT_TIMEOUT_MS", "5s"),
    badTime("TimeNegative", "YANUVA_HTTP_CONNECT_TIMEOUT_MS", "-5"),
    badTime("TimeTooLarge", "YANUVA_HTTP_CONNECT_TIMEOUT_MS", "2147483648"),
    {"CaFileMissing", "YANUVA_CA_FILE", "/nonexistent/ca.pem",
     "El ajuste YANUVA_CA_FILE=\"/nonexistent/ca.pem\" no es válido: debe ser un archivo "
     "legible de certificados PEM"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HttpSettingsMalformed, testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
