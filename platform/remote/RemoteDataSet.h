#pragma once
// TRemoteDataSet: a client dataset whose records come from a named provider of the
// application server, through a TRemoteConnection. Open sends the command text and the
// parameters (one request); a post or a delete reaches the provider at once, so there is
// no separate apply step; a refused change leaves the record as the user had it and
// raises the server's error. Execute runs a statement that returns no rows.
//
// Request ids: the pending change carries RequestId() (NewRequestId). A new id is made when
// a change begins (an insertion or an edit starts, or is cancelled), after every definite
// answer of the server (the change stored, or refused: nothing is pending then), and on
// open, close and refresh. After a lost answer (EConnectionLost) the id stays, so that the
// next post of the same pending record is the same request under the same id, which the
// server applies once; a deletion keeps it only when it deletes again the row whose
// deletion's answer was lost. The refusal "already saved" (the id's first request was
// stored, the record changed since) keeps it too: posting again is refused again until the
// clerk cancels and reads the data again, and never stores a second copy. Each Execute
// call takes an id of its own.
//
// RemoteServer is borrowed: the dataset asks to be told when the connection goes away and
// then holds none. Thread rule: user-interface thread only.

#include "platform/db/TClientDataSet.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/RemoteExport.h"

class YREMOTE_EXPORT TRemoteDataSet : public TClientDataSet {
 public:
  explicit TRemoteDataSet(TComponent* owner);
  ~TRemoteDataSet() override;

  const UnicodeString& ProviderName() const noexcept { return providerName_; }
  void setProviderName(const UnicodeString& name) {
    providerName_ = name;
    providerNameUtf8_ = name.toUtf8();
  }
  TRemoteConnection* RemoteServer() const noexcept { return remoteServer_; }
  void setRemoteServer(TRemoteConnection* connection);

  // Runs the command text with the parameters; the number of rows affected.
  int Execute();

  void Notification(TComponent* component, bool removing) override;

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  void InternalRefresh() override;
  void InternalDelete(int row) override;
  void InternalChangeBegun() override;

 private:
  void renewRequestId();
  TRemoteConnection& connection() const;
  std::vector<ParamValue> paramValues() const;

  UnicodeString providerName_;
  std::string providerNameUtf8_;  // as the server's calls take it
  TRemoteConnection* remoteServer_ = nullptr;
  int lostDeleteRow_ = -1;  // the row whose deletion's answer was lost, or -1
};
