// The HTTPS server's protocol versions and ciphers, against a client that offers exactly one
// version and one set of ciphers. OpenSSL's security level 0 lets the client offer TLS 1.0
// and 1.1 at all, so a refusal is the server's.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "server/http/HttpServer.h"
#include "tests/server/http/RecordingAppServer.h"
#include "tests/server/http/TestCertificate.h"

namespace zuvararu::http {

namespace {

struct TlsCase {
  const char* name;
  long lowest;   // CURL_SSLVERSION_*
  long highest;  // CURL_SSLVERSION_MAX_*
  const char* ciphers;
  bool accepted;
};

void PrintTo(const TlsCase& c, std::ostream* out) { *out << c.name; }

const TlsCase kCases[] = {
    {"Tls10", CURL_SSLVERSION_TLSv1_0, CURL_SSLVERSION_MAX_TLSv1_0, "DEFAULT@SECLEVEL=0", false},
    {"Tls11", CURL_SSLVERSION_TLSv1_1, CURL_SSLVERSION_MAX_TLSv1_1, "DEFAULT@SECLEVEL=0", false},
    {"Tls12AesGcm", CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2,
     "ECDHE-RSA-AES128-GCM-SHA256", true},
    {"Tls12ChaCha20", CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2,
     "ECDHE-RSA-CHACHA20-POLY1305", true},
    {"Tls12CbcOnly", CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2,
     "ECDHE-RSA-AES256-SHA:ECDHE-RSA-AES128-SHA256@SECLEVEL=0", false},
    {"Tls12WithoutForwardSecrecy", CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2,
     "AES256-GCM-SHA384:AES128-GCM-SHA256", false},
    {"Tls13", CURL_SSLVERSION_TLSv1_3, CURL_SSLVERSION_MAX_TLSv1_3, "DEFAULT", true},
};

class TlsVersions : public ::testing::TestWithParam<TlsCase> {
 protected:
  static void SetUpTestSuite() {
    certificate_ = new TestCertificate;
    app_ = new RecordingAppServer;
    log_ = new RequestLog([](const std::string&) {});
    HttpServerOptions options;
    options.tlsCertPem = certificate_->certPem();
    options.tlsKeyPem = certificate_->keyPem();
    server_ = new HttpServer(*app_, options, *log_);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete log_;
    delete app_;
    delete certificate_;
  }

  // Whether a client offering only `c` gets an answer.
  static bool answered(const TlsCase& c) {
    CURL* handle = curl_easy_init();
    const std::string url = "https://127.0.0.1:" + std::to_string(server_->port()) + "/health";
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_CAINFO, certificate_->certFile().c_str());
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, c.lowest | c.highest);
    curl_easy_setopt(handle, CURLOPT_SSL_CIPHER_LIST, c.ciphers);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(
        handle, CURLOPT_WRITEFUNCTION,
        +[](char*, size_t size, size_t n, void*) { return size * n; });
    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(handle);
    return code == CURLE_OK && status != 0;
  }

  static TestCertificate* certificate_;
  static RecordingAppServer* app_;
  static RequestLog* log_;
  static HttpServer* server_;
};

TestCertificate* TlsVersions::certificate_ = nullptr;
RecordingAppServer* TlsVersions::app_ = nullptr;
RequestLog* TlsVersions::log_ = nullptr;
HttpServer* TlsVersions::server_ = nullptr;

TEST_P(TlsVersions, OnlyTls12And13WithForwardSecretAeadCiphersAreAccepted) {
  EXPECT_EQ(answered(GetParam()), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Client, TlsVersions, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TlsCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

}  // namespace zuvararu::http
