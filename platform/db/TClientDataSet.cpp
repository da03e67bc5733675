#include "platform/db/TClientDataSet.h"

#include "platform/db/DbErrors.h"

TClientDataSet::TClientDataSet(TComponent* owner) : TDataSet(owner) { setRecordCache(&cache_); }

TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::setData(const DataPacket& packet) {
  Close();
  // Points at the caller's packet only while Open runs. It is cleared on failure too, or a later
  // Open would read a packet that may be gone.
  pending_ = &packet;
  try {
    Open();
  } catch (...) {
    pending_ = nullptr;
    throw;
  }
  pending_ = nullptr;
}

void TClientDataSet::CreateDataSet() {
  Close();
  createEmpty_ = true;
  try {
    Open();
  } catch (...) {
    // Left set, the flag would make the next plain Open give an empty dataset instead of asking
    // for data.
    createEmpty_ = false;
    throw;
  }
  createEmpty_ = false;
}

namespace {

// The room of a closed dataset's rows that is kept for its next opening: that of a look-up,
// not of a list of thousands of rows.
constexpr size_t kKeptCacheBytes = 64 * 1024;

}  // namespace

void TClientDataSet::InternalOpen() {
  if (pending_) {
    load(*pending_);
  } else if (createEmpty_) {
    load(DataPacket{defs_.items(), {}});
  } else if (OnDataRequest) {
    load(OnDataRequest(*this));
  } else {
    dberrors::noData();
  }
}

void TClientDataSet::load(const DataPacket& packet) {
  fill(packet);
  defs_.Assign(packet.fields);
}

void TClientDataSet::load(DataPacket&& packet) {
  // The definitions can be moved out only after fill has read them.
  fill(packet);
  defs_.Assign(std::move(packet.fields));
}

void TClientDataSet::fill(const DataPacket& packet) {
  if (!Active()) {
    try {
      fill(packet, cache_);
    } catch (...) {
      // Drops the rows added before the failure, as the dataset stays closed.
      cache_.clear(kKeptCacheBytes);
      throw;
    }
    return;
  }
  RecordCache cache;
  fill(packet, cache);
  // Reached only when every row went in. cache_ is assigned to, not replaced, so the address given
  // to setRecordCache stays valid.
  cache_ = std::move(cache);
}

void TClientDataSet::fill(const DataPacket& packet, RecordCache& cache) {
  // Must precede reserve, which needs the row width that reset sets.
  cache.reset(BindFields(packet.fields));
  size_t rows = packet.rowCount();
  size_t width = packet.fields.size();
  // Room for texts as long as the first row's in every row: exact for a look-up's one
  // row, a start for a list, whose rows are not read twice for it.
  size_t firstRowText = 0;
  for (size_t c = 0; rows > 0 && c < width; ++c)
    if (const std::string* bytes = packet.values[c].ansiBytes()) firstRowText += bytes->size();
  // For 200 rows and 30 bytes of text in the first, 6000 bytes are reserved; longer texts let the
  // arena grow.
  cache.reserve(rows, rows * firstRowText);
  for (size_t r = 0; r < rows; ++r) cache.appendRow(&packet.values[r * width]);
  cache.shrink();
  log_.clear();
}

void TClientDataSet::InternalClose() {
  cache_.clear(kKeptCacheBytes);
  log_.clear();
}

void TClientDataSet::InternalRefresh() {
  // Without a handler, a refresh keeps the rows and the change log.
  if (!OnDataRequest) return;
  load(OnDataRequest(*this));
}

std::vector<Variant> TClientDataSet::rowValues(int row) const {
  std::vector<Variant> values;
  values.reserve(cache_.columnCount());
  for (size_t c = 0; c < cache_.columnCount(); ++c)
    values.push_back(cache_.value(static_cast<size_t>(row), c));
  return values;
}

void TClientDataSet::InternalPost(int row, bool inserting, const std::vector<Variant>& values) {
  ChangeRecord change;
  change.kind = inserting ? ChangeKind::Insert : ChangeKind::Modify;
  change.fields = defs_.items();
  if (!inserting) change.oldValues = rowValues(row);
  change.newValues = values;
  change.requestId = requestId_;
  if (OnResolve) OnResolve(*this, change);
  if (inserting)
    cache_.insertRow(static_cast<size_t>(row), values);
  else
    cache_.setRow(static_cast<size_t>(row), values);
  log_.push_back(std::move(change));
}

void TClientDataSet::InternalDelete(int row) {
  ChangeRecord change;
  change.kind = ChangeKind::Delete;
  change.fields = defs_.items();
  change.oldValues = rowValues(row);
  change.requestId = requestId_;
  if (OnResolve) OnResolve(*this, change);
  cache_.eraseRow(static_cast<size_t>(row));
  log_.push_back(std::move(change));
}

DataPacket TClientDataSet::Data() const {
  if (!Active()) dberrors::closed();
  DataPacket packet;
  packet.fields = defs_.items();
  packet.values.reserve(cache_.rowCount() * cache_.columnCount());
  // Row after row, the order in which fill reads `values` by r * width.
  for (size_t r = 0; r < cache_.rowCount(); ++r)
    for (size_t c = 0; c < cache_.columnCount(); ++c) packet.values.push_back(cache_.value(r, c));
  return packet;
}
