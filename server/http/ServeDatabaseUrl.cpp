#include "server/http/ServeDatabaseUrl.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/rtl/Exceptions.h"
#include "server/http/HttpTexts.h"

namespace zuvararu::http {

namespace {

EDatabaseError refusal(const std::string& text) {
  return EDatabaseError(UnicodeString::fromUtf8(text));
}

// The credential's first line, without the line end; empty when there is no such credential.
std::string fromCredential() {
  const char* dir = std::getenv("CREDENTIALS_DIRECTORY");
  if (!dir || !*dir) return {};
  const std::string path = std::string(dir) + "/database-url";
  if (!std::filesystem::exists(path)) return {};
  std::ifstream in(path);
  std::string line;
  if (!in || (!std::getline(in, line) && !in.eof())) throw refusal(http_text::kCannotRead + path);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  if (line.empty()) throw refusal(http_text::kEmptyDatabaseCredential + path);
  return line;
}

}  // namespace

std::string ServeDatabaseUrl(const std::string& option) {
  if (!option.empty()) return option;
  if (std::string url = fromCredential(); !url.empty()) return url;
  if (const char* url = std::getenv("YANUVA_DATABASE_URL"); url && *url) return url;
  return {};
}

}  // namespace zuvararu::http
