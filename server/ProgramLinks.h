#pragma once
// BuscarPathProgramaArreglo: the help links of the programs a user may open.
// Arguments: [0] program list (array 0..0 whose element 0 is a comma text of program
// codes), [1] credentials "user password companyTYPE", [2] user type, [3] user code,
// [4] result. The answer is for the session's user only; [2] and [3] receive the
// user's type and code, [4] an array 0..0 whose element 0 is a comma text with one
// item per requested program, in request order: "CODE=HELP_PATH" for a program the
// user may open, the empty item "" for one the user may not open or that does not exist
// (items holding blanks, commas or quotes, and empty ones, are quoted).
// Thread rule: a function on one connection.

#include <string>
#include <vector>

#include "platform/protocol/AppServer.h"
#include "server/ServerExport.h"
#include "server/storage/Connection.h"

namespace zuvararu {

inline constexpr const char* kProgramLinksMethod = "BuscarPathProgramaArreglo";

MethodResult FindProgramLinks(Connection& connection, const std::string& sessionUser,
                              const MethodCall& call);

// Comma text rules: items separated by commas or blanks, double quotes around an item
// holding blanks or commas (a doubled quote inside stands for one).
ZUVARARU_EXPORT std::vector<std::string> SplitCommaText(const std::string& text);
ZUVARARU_EXPORT std::string JoinCommaText(const std::vector<std::string>& items);

}  // namespace zuvararu
