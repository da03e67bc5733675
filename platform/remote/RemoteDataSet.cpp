#include "platform/remote/RemoteDataSet.h"

#include "platform/remote/RemoteTexts.h"
#include "platform/remote/RequestId.h"

TRemoteDataSet::TRemoteDataSet(TComponent* owner) : TClientDataSet(owner) {
  renewRequestId();
  OnDataRequest = [this](TClientDataSet&) {
    TRemoteConnection& c = connection();
    return c.server().getRecords(c.token(), providerNameUtf8_, CommandText(), paramValues());
  };
  OnResolve = [this](TClientDataSet&, const ChangeRecord& change) {
    TRemoteConnection& c = connection();
    try {
      c.server().applyChange(c.token(), providerNameUtf8_, change);
    } catch (const EConnectionLost&) {
      throw;  // the change is still pending, under its id
    } catch (const EDatabaseError& refusal) {
      // The server stored this id's first request: the change stays bound to it, so that
      // posting again can never store the record a second time.
      if (refusal.reason() != refusal_reason::kAlreadySaved) renewRequestId();
      throw;
    }
    renewRequestId();
  };
}

void TRemoteDataSet::renewRequestId() {
  setRequestId(NewRequestId());
  lostDeleteRow_ = -1;
}

void TRemoteDataSet::InternalChangeBegun() { renewRequestId(); }

void TRemoteDataSet::InternalOpen() {
  renewRequestId();
  TClientDataSet::InternalOpen();
}

void TRemoteDataSet::InternalClose() {
  renewRequestId();
  TClientDataSet::InternalClose();
}

void TRemoteDataSet::InternalRefresh() {
  renewRequestId();
  TClientDataSet::InternalRefresh();
}

void TRemoteDataSet::InternalDelete(int row) {
  if (row != lostDeleteRow_) renewRequestId();
  try {
    TClientDataSet::InternalDelete(row);
  } catch (const EConnectionLost&) {
    lostDeleteRow_ = row;
    throw;
  }
}

TRemoteDataSet::~TRemoteDataSet() { setRemoteServer(nullptr); }

void TRemoteDataSet::setRemoteServer(TRemoteConnection* connection) {
  if (connection == remoteServer_) return;
  if (remoteServer_) remoteServer_->RemoveFreeNotification(this);
  remoteServer_ = connection;
  if (remoteServer_) remoteServer_->FreeNotification(this);
}

void TRemoteDataSet::Notification(TComponent* component, bool removing) {
  TClientDataSet::Notification(component, removing);
  // Without this reset the destructor would call RemoveFreeNotification on a destroyed connection.
  if (removing && component == remoteServer_) remoteServer_ = nullptr;
}

int TRemoteDataSet::Execute() {
  TRemoteConnection& c = connection();
  return c.server().execute(c.token(), providerNameUtf8_, CommandText(), paramValues(),
                            NewRequestId());
}

TRemoteConnection& TRemoteDataSet::connection() const {
  if (!remoteServer_)
    throw EDatabaseError(UnicodeString::fromUtf8(yanuva::transport::remote_text::kNoConnection) +
                         Name());
  return *remoteServer_;
}

std::vector<ParamValue> TRemoteDataSet::paramValues() const {
  std::vector<ParamValue> values;
  values.reserve(static_cast<size_t>(Params().Count()));
  for (const auto& p : Params().items())
    values.push_back(ParamValue{p->NameUtf8(), p->DataType(), p->Value()});
  return values;
}
