/*
 * Builds a demo database, signs a data module and a window on to it, and recalculates a fixed
 * range of plan rows over a chosen transport. useEmbedded() and useNetwork() go through use(),
 * which records the transport before connecting. requestsPerRecalculation() calls connect()
 * directly, so the recorded transport survives its detour over the counting protocol.
 */
#include "bench/rules/PlanGrid.h"

#include <cstring>
#include <stdexcept>

#include "platform/remote/http/HttpProtocols.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Create.h"
#include "server/DatabaseAdmin.h"
#include "server/embedded/EmbeddedProtocol.h"
#include "tests/support/SessionSignOn.h"

using yanuva::transport::RegisterHttpProtocols;
using zuvararu::InitializeDatabase;

namespace {

constexpr const char* kSqlitePrefix = "sqlite:";

}  // namespace

PlanGrid::PlanGrid() : db_("sqlite") {
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  InitializeDatabase(db_.url(), true);
  zuvararu::embedded::RegisterEmbeddedProtocol();
  RegisterHttpProtocols();
  RegisterCountedProtocol();
  protocol_ = u"local";
  serverAddress_ = UnicodeString::fromUtf8(databasePath());
  SetSessionSignOn(protocol_, serverAddress_, u"DEMO", u"demo", kCompany);
  dm_.reset(Create<TDtmNmPledu>(nullptr));
  window_.reset(Create<TFrmNmPledu>(nullptr));

  SClientDataSet& plans = *dm_->QrzUvAraru;
  plans.setCommandText(UnicodeString::fromUtf8("SELECT * FROM NM_PLEDU WHERE COD_EMPR = " +
                                               std::to_string(kCompany) + " ORDER BY RMT_PLED"));
  plans.Open();
  // The last row calculated is 2 + 25 - 1 = 26, so 26 plans are the least that will do.
  if (plans.RecordCount() < kFirstRow + kRows - 1)
    throw std::runtime_error("the demo company has too few plans for a grid of 25 rows");
}

PlanGrid::~PlanGrid() {
  // The window goes before the data module, and both go before the server and the database, which
  // are destroyed after this body.
  window_.reset();
  dm_.reset();
}

// Drops the 7 characters of the prefix: "sqlite:/tmp/a.db" gives "/tmp/a.db".
std::string PlanGrid::databasePath() const { return db_.url().substr(std::strlen(kSqlitePrefix)); }

void PlanGrid::useEmbedded() { use(u"local", UnicodeString::fromUtf8(databasePath())); }

void PlanGrid::useNetwork() {
  // Started once and kept: a return to the embedded protocol leaves it running, so port() stays
  // set.
  if (!server_) server_ = std::make_unique<LoopbackServer>(db_.url());
  use(u"http", UnicodeString::fromUtf8(server_->address()));
}

void PlanGrid::recalculate() { dm_->QrzUvAraru->CalcRowWindow(kFirstRow, kRows); }

const RequestCounts& PlanGrid::requestsPerRecalculation() {
  const std::string protocol = protocol_.toUtf8();
  auto known = costs_.find(protocol);
  if (known != costs_.end()) return known->second;
  // The counted address carries the plain transport inside it, as in "local|/tmp/a.db".
  connect(u"counted", protocol_ + u"|" + serverAddress_);
  // Cleared after connecting, so that requests made by signing on stay out of the count.
  CountedRequests().clear();
  recalculate();
  const RequestCounts tally = CountedRequests();
  connect(protocol_, serverAddress_);
  // Map entries do not move when others are added, so the returned reference holds as long as this
  // object.
  return costs_[protocol] = tally;
}

std::vector<GridRow> PlanGrid::rows() {
  // Must come first, because the loop below only reads values already calculated.
  recalculate();
  std::vector<GridRow> rows;
  TDtmNmPledu& dm = *dm_;
  for (int recNo = kFirstRow; recNo < kFirstRow + kRows; ++recNo) {
    // Reads the row as calculated, without calculating it again.
    TDataSet::DisplayRow shown(*dm.QrzUvAraru, recNo);
    rows.push_back(GridRow{kCompany, dm.QrzUvAraruCOD_EMPL->AsFloat(),
                           dm.QrzUvAraruNRO_CONT->AsString().toUtf8(),
                           dm.QrzUvAraruCOD_BENE->AsFloat(), dm.QrzUvAraruCOD_TERC->AsFloat(),
                           dm.QrzUvAraruCOD_CONC->AsInteger()});
  }
  return rows;
}

void PlanGrid::connect(const UnicodeString& protocol, const UnicodeString& server) {
  SDCOMConnection& connection = *window_->DCOMCnction();
  if (connection.Connected() && connection.Protocol == protocol && connection.Server == server)
    return;
  connection.Close();
  connection.Protocol = protocol;
  connection.Server = server;
  connection.Open();
}

void PlanGrid::use(const UnicodeString& protocol, const UnicodeString& server) {
  protocol_ = protocol;
  serverAddress_ = server;
  connect(protocol, server);
}
