#pragma once
// TestCertificate: a self-signed certificate for 127.0.0.1 and localhost made with the
// openssl command in a temporary folder, removed again with the object.
// Thread rule: one test at a time.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

class TestCertificate {
 public:
  TestCertificate() {
    char pattern[] = "/tmp/yanuva-cert.XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
        " -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
        keyFile() + " -out " + certFile() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
      throw std::runtime_error("openssl could not make a certificate");
  }
  ~TestCertificate() { std::filesystem::remove_all(dir_); }
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  std::string certFile() const { return dir_ + "/cert.pem"; }
  std::string keyFile() const { return dir_ + "/key.pem"; }
  std::string certPem() const { return read(certFile()); }
  std::string keyPem() const { return read(keyFile()); }

 private:
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string dir_;
};
