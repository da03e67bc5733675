#pragma once
// The company a command-line run names (--company), held to what the run writes or prints
// (--report-pdf, --report-jpeg, --session): such a run works on exactly that company or
// refuses, where the window would open the user's first company instead. A run that names
// no company takes the window's choice.
// Thread rule: user-interface thread only.

#include <QString>

// Before the load. Raises Exception "La empresa no es un número: <text>" when `company` is
// given and is no integer (by the runtime's integer rule, as the window reads it).
void RequireCompanyNumber(const QString& company);

// After the load, once the window signed on. Raises Exception "La empresa <n> no es una de
// las empresas del usuario <user>" when `company` is given and is not among the companies
// the server gave the window for the user. Not an error: a window that did not sign on
// (no server named), which has no companies to hold the choice to.
void RequireUsersCompany(const QString& company, const QString& user);
