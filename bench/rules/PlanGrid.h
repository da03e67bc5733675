#pragma once
// PlanGrid: the module's data module and its real main window signed on as DEMO to
// company 1 of a fresh demo SQLite database, with the company's plans open by number and
// the first one current, as the plan grid shows them on opening. The grid's other visible
// rows are rows 2 to 26: recalculate() calculates those 25 rows as a repaint of the grid
// does, each with its look-ups on the server (four for a plan with contract and employee,
// which every demo plan has).
// The main window reaches the server on the embedded protocol ("local") or through a
// `serve` process on loopback on the same database file, started on first need.
// Thread rule: user-interface thread only; one PlanGrid in a process.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/rules/GridRow.h"
#include "bench/rules/LoopbackServer.h"
#include "module/data/DtmNmPledu.h"
#include "module/window/FrmNmPledu.h"
#include "tests/support/CountedProtocol.h"
#include "tests/support/TestDatabase.h"

class PlanGrid {
 public:
  static constexpr int kCompany = 1;
  static constexpr int kFirstRow = 2;  // row 1 is the current record, calculated on its own
  static constexpr int kRows = 25;

  // Raises when the database cannot be made, the sign-on fails or the company has too
  // few plans for the grid.
  PlanGrid();
  ~PlanGrid();
  PlanGrid(const PlanGrid&) = delete;
  PlanGrid& operator=(const PlanGrid&) = delete;

  void useEmbedded();
  void useNetwork();

  // Calculates the 25 visible rows other than the current record.
  void recalculate();
  // The requests that one recalculation costs on the transport in use, counted once per
  // transport (signing on again around the count) and kept.
  const RequestCounts& requestsPerRecalculation();
  // The values the visible rows give their look-ups, in row order.
  std::vector<GridRow> rows();

  TDtmNmPledu& dataModule() const { return *dm_; }
  std::string databasePath() const;
  // The serve process's port; 0 before useNetwork().
  int port() const { return server_ ? server_->port() : 0; }

 private:
  // Signs on again unless already connected so.
  void connect(const UnicodeString& protocol, const UnicodeString& server);
  // Makes `protocol` and `server` the plain transport in use.
  void use(const UnicodeString& protocol, const UnicodeString& server);

  TestDatabase db_;
  std::unique_ptr<LoopbackServer> server_;
  std::unique_ptr<TDtmNmPledu> dm_;
  std::unique_ptr<TFrmNmPledu> window_;
  UnicodeString protocol_;  // the plain transport in use
  UnicodeString serverAddress_;
  std::map<std::string, RequestCounts> costs_;  // by protocol
};
