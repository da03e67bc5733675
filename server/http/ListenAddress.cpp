#include "server/http/ListenAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>

#include "platform/rtl/Exceptions.h"
#include "server/http/HttpTexts.h"

namespace zuvararu::http {

bool ListenAddress::isLoopback() const {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

ListenAddress ListenAddress::parse(const std::string& text) {
  auto invalid = [&] {
    return EDatabaseError(UnicodeString::fromUtf8(http_text::kBadListenAddress + text));
  };
  // The last colon, as an IPv6 host has its own: "[::1]:8080" splits into "[::1]" and "8080".
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) throw invalid();
  ListenAddress address;
  address.host = text.substr(0, colon);
  if (address.host.front() == '[') {
    if (address.host.size() < 3 || address.host.back() != ']') throw invalid();
    address.host = address.host.substr(1, address.host.size() - 2);
  }
  unsigned port = 0;
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, port);
  // "80x" stops before the end, and 65536 fits `port` but not the uint16_t it is cast to.
  if (first == last || error != std::errc() || end != last || port > 65535) throw invalid();
  address.port = static_cast<uint16_t>(port);
  return address;
}

}  // namespace zuvararu::http
