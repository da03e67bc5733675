// The HTTP client on its own: server arguments it refuses, and servers that refuse,
// vanish or never answer, which must each end as a connection error, never a hang.

#include "platform/remote/http/HttpAppServer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/remote/http/HttpProtocols.h"
#include "tests/support/ErrorMessage.h"

using yanuva::transport::HttpAppServer;
using yanuva::transport::HttpClientOptions;
using yanuva::transport::RegisterHttpProtocols;

namespace {

// Exercises an HTTP client against loopback ports and malformed addresses, with no HTTP server
// behind them. SilentListener supplies the two kinds of port: while it lives, connections complete
// but get no reply; once it is gone, closedPort's number has nothing listening. The failure tests
// create clients directly or through the protocol registry and compare the message with kLost, so
// the text the user sees is part of what they fix.
const char* const kLost = "Se perdió la conexión con el servidor de aplicaciones";

// A listening loopback socket that nobody accepts on: connections complete in the
// kernel's backlog and then hear nothing.
class SilentListener {
 public:
  SilentListener() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address starts zeroed, so bind asks for port 0 and the kernel picks a free one.
    // getsockname must come last: it writes the chosen port into address.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("no loopback socket");
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// A loopback port with nothing listening on it.
int closedPort() {
  // The port is read before the listener's destructor closes the socket, so the number returned no
  // longer has a listener.
  SilentListener listener;
  return listener.port();
}

TEST(HttpAppServerAddress, ServerArgumentMustBeHostAndPort) {
  // Ports 0 and 65536 sit just outside the usable TCP range of 1 to 65535.
  const char* refused[] = {"",           "localhost", "localhost:",   ":8080",        "host:0",
                           "host:65536", "host:80x",  "host/path:80", "user@host:80", "host:80/x",
                           "ho st:80"};
  for (const char* server : refused) {
    HttpClientOptions options;
    options.server = server;
    EXPECT_EQ(MessageOf([&] { HttpAppServer client(options); }),
              std::string("Dirección del servidor de aplicaciones no válida: ") + server)
        << server;
  }
  const char* accepted[] = {"127.0.0.1:8080", "app-server.example.co:443", "[::1]:9000"};
  for (const char* server : accepted) {
    HttpClientOptions options;
    options.server = server;
    EXPECT_NO_THROW(HttpAppServer client(options)) << server;
  }
}

// Before the server ever answered, the error says it cannot be reached and why; a server
// that took the connection and went silent lost it.
TEST(HttpAppServerFailures, UnreachableServersRaiseConnectionLostInTime) {
  SilentListener silent;
  struct Case {
    const char* name;
    std::string server;
    std::string message;
  };
  const std::string closed = "127.0.0.1:" + std::to_string(closedPort());
  const Case cases[] = {
      {"nothing listening", closed,
       "No se puede conectar con el servidor de aplicaciones " + closed +
           ": nada escucha en ese puerto (conexión rechazada)"},
      {"no such host", "equipo-inexistente.invalid:8080",
       "No se puede conectar con el servidor de aplicaciones equipo-inexistente.invalid:8080: no "
       "se encuentra el equipo equipo-inexistente.invalid"},
      {"accepted but never answered", "127.0.0.1:" + std::to_string(silent.port()), kLost},
  };
  for (const auto& c : cases) {
    HttpClientOptions options;
    options.server = c.server;
    options.connectTimeoutMs = 2000;
    options.totalTimeoutMs = 300;
    HttpAppServer client(options);
    try {
      client.signOn({"ZUVARARU", "DEMO", "demo"});
      ADD_FAILURE() << c.name << ": answered";
    } catch (const EConnectionLost& e) {
      EXPECT_EQ(e.Message().toUtf8(), c.message) << c.name;
      EXPECT_FALSE(e.detail().empty()) << c.name;
    }
  }
}

TEST(HttpAppServerProtocols, HttpAndHttpsAreRegistered) {
  RegisterHttpProtocols();
  setenv("YANUVA_HTTP_TIMEOUT_MS", "300", 1);
  for (const char* protocol : {"http", "https"}) {
    const std::string server = "127.0.0.1:" + std::to_string(closedPort());
    auto client = CreateAppServer(protocol, server);
    ASSERT_NE(client, nullptr) << protocol;
    EXPECT_EQ(MessageOf([&] { client->signOff("t"); }),
              "No se puede conectar con el servidor de aplicaciones " + server +
                  ": nada escucha en ese puerto (conexión rechazada)")
        << protocol;
  }
  unsetenv("YANUVA_HTTP_TIMEOUT_MS");
  EXPECT_EQ(MessageOf([] { CreateAppServer("ftp", "host:21"); }),
            "Protocolo de conexión desconocido: ftp");
}

}  // namespace
