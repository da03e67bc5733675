// plan_poster: one clerk's workstation posting new plans, for the concurrent-posting
// test and benchmark. It loads the data module and the main window, signs on over the
// network (password in YANUVA_PASSWORD), prints "ready", waits for a line on standard
// input so that all workstations start together, then posts plans one after another.
//
//   plan_poster --server HOST:PORT --company N --plans K --marker M
//
// Each plan's VAL_PLAN is M * 100000 + its ordinal, so the test finds every plan it was
// told of. Output, one line each: "posted <RMT_PLED> <VAL_PLAN> <retries>" for every
// acknowledged post, then "done"; or "error <message>" and exit status 1.

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "module/data/DtmNmPledu.h"
#include "module/window/FrmNmPledu.h"
#include "platform/remote/http/HttpProtocols.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Create.h"
#include "tests/support/SessionSignOn.h"

using yanuva::transport::RegisterHttpProtocols;

namespace {

struct Options {
  std::string server;
  int company = 1;
  int plans = 1;
  long marker = 1;
};

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--server")
      options.server = value;
    else if (name == "--company")
      options.company = std::atoi(value);
    else if (name == "--plans")
      options.plans = std::atoi(value);
    else if (name == "--marker")
      options.marker = std::atol(value);
  }
  return options;
}

// The company's first employee as his own beneficiary, on his first contract.
void FillPlan(TDtmNmPledu& dm, int company, double amount) {
  const double employee = 10000000.0 + company * 1000000.0;
  dm.QrzUvAraruCOD_EMPL->setAsFloat(employee);
  dm.QrzUvAraruNRO_CONT->setAsString(UnicodeString::fromUtf8(std::to_string(company) + "-1-1"));
  dm.QrzUvAraruCOD_BENE->setAsFloat(employee);
  dm.QrzUvAraruCOD_CONC->setAsInteger(500);
  dm.QrzUvAraruVAL_PLAN->setAsFloat(amount);
  dm.QrzUvAraruFEC_PAGO->setAsDateTime(EncodeDate(2025, 3, 1));
  dm.QrzUvAraruNUM_CUOT->setAsInteger(10);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  const char* password = std::getenv("YANUVA_PASSWORD");
  try {
    RegisterHttpProtocols();
    SetSessionSignOn(u"http", UnicodeString::fromUtf8(options.server), u"DEMO",
                     UnicodeString::fromUtf8(password ? password : ""), options.company);
    std::unique_ptr<TDtmNmPledu> dm(Create<TDtmNmPledu>(nullptr));
    std::unique_ptr<TFrmNmPledu> window(Create<TFrmNmPledu>(nullptr));
    SClientDataSet& plans = *dm->QrzUvAraru;
    plans.setCommandText(u"SELECT * FROM NM_PLEDU WHERE 1 = 0");
    plans.Open();
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    for (int i = 1; i <= options.plans; ++i) {
      plans.Append();
      const double amount = static_cast<double>(options.marker * 100000 + i);
      FillPlan(*dm, options.company, amount);
      plans.Post();
      std::cout << "posted " << dm->QrzUvAraruRMT_PLED->AsInteger() << ' '
                << static_cast<long>(amount) << ' ' << dm->NumberRetry().retries() << std::endl;
    }
    std::cout << "done" << std::endl;
    return 0;
  } catch (const Exception& e) {
    std::cout << "error " << e.Message().toUtf8() << std::endl;
    return 1;
  }
}
