#pragma once
// TClientDataSet: the dataset that holds the rows fetched from a provider in a record
// cache (RecordCache), with the statement and parameters that the remote layer sends.
//
// Filling: Open asks OnDataRequest for the packet (the remote layer sets it); setData
// fills from a packet directly (closing first, then opening with the usual events);
// CreateDataSet opens empty on the FieldDefs given in code. Without any of them Open
// raises "Falta el proveedor de datos o el paquete de datos". FieldDefs hold the
// packet's definitions while open. Refresh asks OnDataRequest again, when set.
//
// Resolving: Post (an insertion, or a modification with the values the record had
// before the edit) and Delete (with those values) hand a ChangeRecord to OnResolve
// before the cache takes the change. When OnResolve raises, nothing changes: a post
// leaves the record in insert or edit state with the user's entries (the error goes
// through OnPostError to the caller), a delete leaves the record in place. Accepted
// changes are kept in the change log until MergeChangeLog or close. Each change carries
// RequestId() as it is when the change is handed over (a remote dataset keeps it).
//
// Ownership: owns its cache, parameters and field definitions. Thread rule:
// user-interface thread only.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/db/DataPacket.h"
#include "platform/db/DbExport.h"
#include "platform/db/RecordCache.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TFieldDefs.h"
#include "platform/db/TParams.h"

class YDB_EXPORT TClientDataSet : public TDataSet {
 public:
  explicit TClientDataSet(TComponent* owner);
  ~TClientDataSet() override;

  // The whole statement, lines ended by carriage return and line feed. A derived dataset
  // may give the writer a rule of its own; it then holds however the writer is reached.
  const UnicodeString& CommandText() const noexcept { return commandText_; }
  virtual void setCommandText(const UnicodeString& text) { commandText_ = text; }
  TParams& Params() noexcept { return params_; }
  const TParams& Params() const noexcept { return params_; }
  // Raises "Parámetro '<name>' no encontrado".
  TParam* ParamByName(const UnicodeString& name) const { return params_.ParamByName(name); }
  TParam* ParamByName(std::string_view utf8) const { return params_.ParamByName(utf8); }
  TFieldDefs& FieldDefs() noexcept { return defs_; }

  std::function<DataPacket(TClientDataSet&)> OnDataRequest;
  std::function<void(TClientDataSet&, const ChangeRecord&)> OnResolve;

  void setData(const DataPacket& packet);
  void CreateDataSet();
  // The cached rows as a packet. Requires: open.
  DataPacket Data() const;

  // The id the next change handed to OnResolve carries; empty until set.
  const std::string& RequestId() const noexcept { return requestId_; }
  void setRequestId(std::string id) { requestId_ = std::move(id); }

  const std::vector<ChangeRecord>& ChangeLog() const noexcept { return log_; }
  int ChangeCount() const noexcept { return static_cast<int>(log_.size()); }
  void MergeChangeLog() noexcept { log_.clear(); }

  // Bytes the record cache holds.
  size_t CacheBytes() const noexcept { return cache_.allocatedBytes(); }

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  void InternalRefresh() override;
  int InternalRecordCount() const override { return static_cast<int>(cache_.rowCount()); }
  Variant InternalGetValue(int row, int column) const override {
    return cache_.value(static_cast<size_t>(row), static_cast<size_t>(column));
  }
  bool InternalGetText(int row, int column, std::string_view& text) const override {
    return cache_.text(static_cast<size_t>(row), static_cast<size_t>(column), text);
  }
  bool InternalGetNumber(int row, int column, double& value) const override {
    return cache_.number(static_cast<size_t>(row), static_cast<size_t>(column), value);
  }
  void InternalPost(int row, bool inserting, const std::vector<Variant>& values) override;
  void InternalDelete(int row) override;

 private:
  // Fills the cache from `packet` and takes its definitions (moved out of a packet
  // given to keep).
  void load(const DataPacket& packet);
  void load(DataPacket&& packet);
  // Fills `cache` from `packet`: cache_ itself while closed, a fresh one on refresh so
  // that a failure keeps the rows shown.
  void fill(const DataPacket& packet, RecordCache& cache);
  void fill(const DataPacket& packet);
  std::vector<Variant> rowValues(int row) const;

  RecordCache cache_;
  TFieldDefs defs_;
  TParams params_;
  UnicodeString commandText_;
  std::string requestId_;
  std::vector<ChangeRecord> log_;
  const DataPacket* pending_ = nullptr;
  bool createEmpty_ = false;
};
