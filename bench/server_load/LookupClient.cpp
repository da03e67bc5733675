/*
 * Repeats one look-up over a fixed ring of third-party codes and treats an answer of other than
 * one row as a failure.
 */
#include "bench/server_load/LookupClient.h"

#include <stdexcept>

using yanuva::transport::HttpClientOptions;

namespace {

constexpr const char* kProvider = "DtsPGnterce";

HttpClientOptions Options(const std::string& address) {
  HttpClientOptions options;
  options.server = address;
  return options;
}

}  // namespace

LookupClient::LookupClient(const std::string& address, std::string token, int company)
    : server_(Options(address)), token_(std::move(token)), company_(company) {}

void LookupClient::lookUp() {
  // Advanced before the request, so a failure moves on to the next code too; the first call asks
  // for 202, the nineteenth for 2020 and the twentieth wraps round to 101.
  next_ = (next_ + 1) % kThirdParties;
  const double code = kCodeStep * (next_ + 1);
  const std::vector<ParamValue> params{
      {"CODEMPR", TFieldType::ftSmallint, Variant(static_cast<int16_t>(company_))},
      {"CODTERC", TFieldType::ftFloat, Variant(code)}};
  const DataPacket found = server_.getRecords(token_, kProvider, UnicodeString(), params);
  if (found.rowCount() != 1)
    throw std::runtime_error("third party " + std::to_string(static_cast<long>(code)) +
                             " of company " + std::to_string(company_) + " was not found");
}
