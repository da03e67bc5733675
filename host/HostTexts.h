#pragma once
// The host's user-facing texts: its name, and those about the company a run asks for, each
// written once. A text
// that ends in a colon and space is followed by what it names.
// Thread rule: constants.

namespace host_text {

// The program's name: its window's title and the title of Qt's own dialogs.
inline constexpr const char* kApplicationName = "Plan Educacional";

// Followed by the text given.
inline constexpr const char* kCompanyNotANumber = "La empresa no es un número: ";
// "La empresa <n> no es una de las empresas del usuario <user>".
inline constexpr const char* kCompanyNotTheUsers =
    "La empresa %1 no es una de las empresas del usuario %2";

}  // namespace host_text
