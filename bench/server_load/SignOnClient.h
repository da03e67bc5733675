#pragma once
// SignOnClient: a known clerk's workstation signing on again and again through the real
// HTTP client (HttpAppServer) on a connection of its own, presenting the device token its
// last sign-on gave and asking again while the server is busy, as TRemoteConnection does
// (SignOnPatiently); each session is signed off untimed before
// the next sign-on, so that the clerk's live sessions stay few.
// Ownership: owns its HttpAppServer and so its connection.
// Thread rule: one thread at a time.

#include <string>

#include "platform/remote/http/HttpAppServer.h"

class SignOnClient {
 public:
  // `address`: HOST:PORT of the server; `deviceToken`: what the workstation's last sign-on
  // gave (empty: a workstation new to the user). Connects on the first sign-on.
  SignOnClient(const std::string& address, std::string deviceToken);
  ~SignOnClient();

  // One sign-on, its waits for a busy server included. Raises the client's error when it
  // is refused or the request fails.
  void signOn();

 private:
  yanuva::transport::HttpAppServer server_;
  std::string deviceToken_;
  std::string session_;
};
