#pragma once
// The server's settings from the environment (YANUVA_*), in one table: each with its
// default, its bounds and what it means. The table serves the check at start (a malformed
// value stops the program, naming the setting), the log line of the settings in force, the
// help, and the readers of the values.
// Thread rule: the table is constant; the functions read the environment and may run on
// any thread while nobody changes it.

#include <cstdint>
#include <span>
#include <string>

#include "server/ServerExport.h"

namespace zuvararu {

struct ServerSetting {
  const char* name;
  int64_t defaultValue;  // a number's; 0 for a text
  int64_t highest;       // a number's largest value (the smallest is 1); 0 for a text
  bool secret;           // never written to the log
  const char* meaning;   // for the help
};

ZUVARARU_EXPORT std::span<const ServerSetting> ServerSettings();

// A number setting's value: the environment's when it is a whole number within its bounds,
// else its default (the check at start refuses any other value first). Requires: `name`
// is a number setting of the table.
ZUVARARU_EXPORT int64_t SettingValue(const char* name);

// The message naming the first malformed setting of the environment ("<name>=<value> no es
// válida: debe ser ..."), or empty when every setting given is well formed.
ZUVARARU_EXPORT std::string MalformedSetting();

// One line: every setting with its value in force, secrets shown only as given or not.
ZUVARARU_EXPORT std::string SettingsInForce();

// The settings for --help, one per line: name, default and meaning.
ZUVARARU_EXPORT std::string SettingsHelp();

}  // namespace zuvararu
