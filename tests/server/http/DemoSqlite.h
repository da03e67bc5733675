#pragma once
// DemoSqlite: a SQLite demo database made by `zuvararu-server init --demo` in a temporary
// folder of its own, removed with the object, and `serve` started on it on a free port.
// Thread rule: one test thread.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/server/http/ServeProcess.h"

class DemoSqlite {
 public:
  DemoSqlite() {
    char pattern[] = "/tmp/yanuva-demo.XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    if (RunServerCommand({"init", "--database", url(), "--demo"}, dir_ + "/init.log") != 0)
      throw std::runtime_error("zuvararu-server init failed; see " + dir_);
  }
  ~DemoSqlite() { std::filesystem::remove_all(dir_); }
  DemoSqlite(const DemoSqlite&) = delete;
  DemoSqlite& operator=(const DemoSqlite&) = delete;

  const std::string& dir() const { return dir_; }
  std::string file() const { return dir_ + "/demo.db"; }
  std::string url() const { return "sqlite:" + file(); }

  // `serve --listen 127.0.0.1:0 <extra>` on the database; port() is 0 when it did not start.
  std::unique_ptr<ServeProcess> serve(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"serve", "--database", url(), "--listen", "127.0.0.1:0"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto process = std::make_unique<ServeProcess>(args, dir_ + "/serve.log");
    port_ = process->waitForPort();
    return process;
  }
  int port() const { return port_; }

 private:
  std::string dir_;
  int port_ = 0;
};
