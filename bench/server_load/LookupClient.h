#pragma once
// LookupClient: one workstation's third-party look-up, the statement the plan grid runs
// for every row (provider DtsPGnterce, company and third-party code), made through the
// real HTTP client (HttpAppServer) on a connection of its own with a session token
// already signed on. It walks the demo company's twenty third parties in turn.
// Ownership: owns its HttpAppServer and so its connection.
// Thread rule: one thread at a time.

#include <string>

#include "platform/remote/http/HttpAppServer.h"

class LookupClient {
 public:
  // `address`: HOST:PORT of the server; `token`: a session of a user of `company`.
  // Connects on the first look-up.
  LookupClient(const std::string& address, std::string token, int company);

  // One look-up. Raises the client's error when the request fails, and
  // std::runtime_error when the third party is not found.
  void lookUp();

 private:
  static constexpr int kThirdParties = 20;
  static constexpr double kCodeStep = 101;  // the demo data's codes: 101, 202, ... 2020

  yanuva::transport::HttpAppServer server_;
  std::string token_;
  int company_;
  int next_ = 0;  // the last third party asked for, 0 to kThirdParties - 1
};
