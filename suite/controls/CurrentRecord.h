#pragma once
// The record a record tool (the notes button, the change history) works on: the current
// record of the form's dataset as the server files it. Its company is the record's
// COD_EMPR when the dataset has that field with a value, else the current company (the
// Application's Tag); its key is the text of the key fields' values besides COD_EMPR, as
// the fields show them, joined by ";" ("4", "11000000;C-1"); its connection is the one
// of the dataset (a remote dataset's RemoteServer).
// Thread rule: user-interface thread only.

#include <string_view>
#include <vector>

#include "platform/db/DataPacket.h"
#include "platform/db/TDataSet.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/rtl/UnicodeString.h"

struct CurrentRecord {
  long company = 0;
  UnicodeString key;
  TRemoteConnection* connection = nullptr;  // borrowed from the dataset
};

// "A; B;;C" -> A, B, C: the names between ";", blanks trimmed, empty ones dropped.
std::vector<UnicodeString> SplitFieldNames(const UnicodeString& names);

// The current record of `dataSet` for the tool named `control`. Raises Exception with the
// user's message when there is no dataset, no current record (closed or empty), the
// record is being inserted (not stored yet), `keyFields` names no field besides COD_EMPR,
// a key field is unknown ("Campo '<f>' no encontrado") or has no value, or the dataset has
// no connection to the application server.
CurrentRecord CurrentRecordOf(const UnicodeString& control, TDataSet* dataSet,
                              const UnicodeString& keyFields);

// The rows `provider` keeps for the record: its parameters are CODEMPR (the record's
// company), `scopeParameter` (`scope`: a form or table name) and LLAVE (the key).
// Raises the server's refusals.
DataPacket RecordRows(const CurrentRecord& record, const char* provider, const char* scopeParameter,
                      const UnicodeString& scope);
// The index of column `name` of `packet`; raises Exception "La respuesta del servidor no
// tiene el campo <name>" when it is missing.
size_t RequiredColumn(const DataPacket& packet, std::string_view name);
