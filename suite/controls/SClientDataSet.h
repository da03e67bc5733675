#pragma once
// SClientDataSet: the suite's remote dataset. Writing CommandText makes the text the whole
// statement; SQL holds the same statement line by line. The statement's `:NAME`
// placeholders define the parameters: new names are added as untyped input parameters,
// names that left the text are dropped, and the others keep their type and value.
// SMainTable names the table that changes are stored in, Company a fixed company (0:
// the current one) and SAuditFields whether the server stamps audit columns itself.
// Thread rule: user-interface thread only.

#include "platform/remote/RemoteDataSet.h"
#include "platform/rtl/StringList.h"
#include "suite/controls/ControlsExport.h"

class YCONTROLS_EXPORT SClientDataSet : public TRemoteDataSet {
 public:
  explicit SClientDataSet(TComponent* owner) : TRemoteDataSet(owner) {}

  void setCommandText(const UnicodeString& text) override;
  const TStringList& SQL() const noexcept { return sql_; }
  // Writes the lines' text through the dataset's own writer.
  void setSQL(const TStringList& lines) { setCommandText(lines.Text()); }

  UnicodeString SMainTable;
  int Company = 0;
  bool SAuditFields = false;

 protected:
  // Sets the statement without the writer's own rule; derived writers call it.
  void assignStatement(const UnicodeString& text);

 private:
  void syncParams();
  TStringList sql_;
};
