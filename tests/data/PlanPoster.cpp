// plan_poster: one clerk's workstation posting new plans, for the concurrent-posting
// test and benchmark. It loads the data module and the main window, signs on over the
// network (password in YANUVA_PASSWORD), prints "ready", waits for a line on standard
// input so that all workstations start together, then posts plans one after another.
//
//   plan_poster --server HOST:PORT --company N --plans K --marker M
//               [--reposts R] [--then edit|delete|note]
//
// Each plan's VAL_PLAN is M * 100000 + its ordinal, so the test finds every plan it was
// told of. The clerk works through the window's commands (Ctrl+S posts, F2 edits,
// Ctrl+Delete deletes after a "Sí", the notes button's "Agregar" adds a note), and sees
// their errors as the window shows them. When the message is the lost connection, he
// gives the same command again on the same record, up to R times (0 by default), and never
// types the plan again. Once every plan is posted, --then has him change each one:
// "edit" sets its NUM_CUOT to 12, "delete" deletes every plan but the first, "note" adds
// the note "Nota del plan <VAL_PLAN>".
// Output, one line each: "posted <RMT_PLED> <VAL_PLAN> <retries> <reposts>" for every
// acknowledged post, "edited|deleted|noted <RMT_PLED> <reposts>" for every change done,
// then "done"; or "error <message>" and exit status 1.

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "module/data/DtmNmPledu.h"
#include "module/window/FrmNmPledu.h"
#include "platform/remote/RemoteTexts.h"
#include "platform/remote/http/HttpProtocols.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/SessionSignOn.h"

using yanuva::transport::RegisterHttpProtocols;

namespace {

constexpr int kEditedInstalments = 10 + 2;

struct Options {
  std::string server;
  int company = 1;
  int plans = 1;
  long marker = 1;
  int reposts = 0;
  std::string then;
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
    else if (name == "--reposts")
      options.reposts = std::atoi(value);
    else if (name == "--then")
      options.then = value;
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

// The report line of a change done after the posts.
const char* DoneLine(const std::string& then) {
  if (then == "edit") return "edited";
  if (then == "delete") return "deleted";
  return "noted";
}

// The clerk at the window: he gives a command and reads what the window shows.
class Clerk {
 public:
  explicit Clerk(int reposts) : reposts_(reposts) {
    Application->setExceptionDisplay([this](const UnicodeString& message) { shown_ = message; });
    SetDialogResponder([](const UnicodeString&) { return true; });
  }

  // Gives `command` as the window's keys and buttons do (an error is shown, not raised),
  // and again while the window shows the lost connection, within the clerk's patience.
  // Returns how many times he gave it again; raises what the window showed otherwise.
  int give(const std::function<void()>& command) {
    for (int again = 0;; ++again) {
      shown_ = UnicodeString();
      try {
        command();
      } catch (const std::exception& error) {
        Application->HandleException(error);
      }
      if (shown_.isEmpty()) return again;
      const bool lost = shown_.toUtf8() == yanuva::transport::remote_text::kConnectionLost;
      if (!lost || again == reposts_) throw Exception(shown_);
    }
  }

 private:
  int reposts_;
  UnicodeString shown_;
};

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  const char* password = std::getenv("YANUVA_PASSWORD");
  try {
    if (!options.then.empty() && options.then != "edit" && options.then != "delete" &&
        options.then != "note")
      throw Exception(u"plan_poster: --then takes edit, delete or note");
    RegisterHttpProtocols();
    SetSessionSignOn(u"http", UnicodeString::fromUtf8(options.server), u"DEMO",
                     UnicodeString::fromUtf8(password ? password : ""), options.company);
    std::unique_ptr<TDtmNmPledu> dm(Create<TDtmNmPledu>(nullptr));
    std::unique_ptr<TFrmNmPledu> window(Create<TFrmNmPledu>(nullptr));
    SClientDataSet& plans = *dm->QrzUvAraru;
    plans.setCommandText(u"SELECT * FROM NM_PLEDU WHERE 1 = 0");
    plans.Open();
    Clerk clerk(options.reposts);
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    const auto command = [&window](TFormCommand c) {
      return [&window, c] { window->DoCommand(c); };
    };
    std::vector<int> numbers;
    for (int i = 1; i <= options.plans; ++i) {
      plans.Append();
      const double amount = static_cast<double>(options.marker * 100000 + i);
      FillPlan(*dm, options.company, amount);
      const int reposts = clerk.give(command(TFormCommand::fcPost));
      numbers.push_back(dm->QrzUvAraruRMT_PLED->AsInteger());
      std::cout << "posted " << numbers.back() << ' ' << static_cast<long>(amount) << ' '
                << dm->NumberRetry().retries() << ' ' << reposts << std::endl;
    }
    for (size_t i = 0; i < numbers.size() && !options.then.empty(); ++i) {
      if (!plans.Locate("RMT_PLED", Variant(numbers[i])))
        throw Exception(u"plan_poster: the plan posted is not in the dataset");
      int reposts = 0;
      if (options.then == "edit") {
        window->DoCommand(TFormCommand::fcEdit);
        dm->QrzUvAraruNUM_CUOT->setAsInteger(kEditedInstalments);
        reposts = clerk.give(command(TFormCommand::fcPost));
      } else if (options.then == "delete") {
        if (i == 0) continue;  // the first plan stays
        reposts = clerk.give(command(TFormCommand::fcDelete));
      } else {
        const std::string text =
            "Nota del plan " + std::to_string(options.marker * 100000 + static_cast<long>(i) + 1);
        reposts = clerk.give(
            [&window, &text] { window->NotasYanuva()->addNote(UnicodeString::fromUtf8(text)); });
      }
      std::cout << DoneLine(options.then) << ' ' << numbers[i] << ' ' << reposts << std::endl;
    }
    std::cout << "done" << std::endl;
    return 0;
  } catch (const Exception& e) {
    std::cout << "error " << e.Message().toUtf8() << std::endl;
    return 1;
  }
}
