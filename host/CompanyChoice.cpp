#include "host/CompanyChoice.h"

#include "host/HostTexts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "suite/base/FormaMaestro.h"

namespace {

UnicodeString fromQ(const QString& text) { return UnicodeString(text.toStdU16String()); }

// The module's base window among the Application's objects; null when none is loaded.
TfrmFormaMaestro* baseWindow() {
  for (int i = 0; i < App().ComponentCount(); ++i)
    if (auto* window = dynamic_cast<TfrmFormaMaestro*>(App().Components(i))) return window;
  return nullptr;
}

}  // namespace

void RequireCompanyNumber(const QString& company) {
  int32_t code = 0;
  if (!company.isEmpty() && !TryStrToInt(fromQ(company), code))
    throw Exception(UnicodeString::fromUtf8(host_text::kCompanyNotANumber) + fromQ(company));
}

void RequireUsersCompany(const QString& company, const QString& user) {
  int32_t code = 0;
  if (company.isEmpty() || !TryStrToInt(fromQ(company), code)) return;
  TfrmFormaMaestro* window = baseWindow();
  if (!window || !window->DCOMCnction()->Connected()) return;
  // The window stands on the user's company when it found the one asked for.
  SClientDataSet& companies = *window->CdsGnEmpre();
  if (!companies.Active() || !companies.Locate(u"COD_EMPR", Variant(code)))
    throw Exception(fromQ(QString::fromUtf8(host_text::kCompanyNotTheUsers).arg(code).arg(user)));
}
