#include "server/PasswordPolicy.h"

#include <sys/stat.h>

#include <fstream>

#include "platform/rtl/UnicodeString.h"
#include "server/AdminTexts.h"
#include "server/PasswordPrompt.h"

namespace zuvararu {

namespace {

std::string PasswordFromFile(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0)
    throw PasswordRefused(admin_text::PasswordFileMissing(path));
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    throw PasswordRefused(admin_text::PasswordFileOpenToOthers(path));
  std::ifstream file(path, std::ios::binary);
  std::string password;
  if (file) std::getline(file, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) throw PasswordRefused(admin_text::PasswordFileMissing(path));
  return password;
}

}  // namespace

void CheckPasswordPolicy(const std::string& password) {
  if (UnicodeString::fromUtf8(password).length() < kMinPasswordCharacters)
    throw PasswordRefused(admin_text::kPasswordTooShort + std::to_string(kMinPasswordCharacters) +
                          admin_text::kCharacters);
}

std::string NewPassword(const std::string& passwordFile) {
  std::string password;
  if (!passwordFile.empty()) {
    password = PasswordFromFile(passwordFile);
  } else {
    if (!StandardInputIsTerminal()) throw PasswordRefused(admin_text::kNoPasswordSource);
    password = PromptWithoutEcho(admin_text::kPasswordPrompt);
    if (PromptWithoutEcho(admin_text::kPasswordAgainPrompt) != password)
      throw PasswordRefused(admin_text::kPasswordsDiffer);
  }
  CheckPasswordPolicy(password);
  return password;
}

}  // namespace zuvararu
