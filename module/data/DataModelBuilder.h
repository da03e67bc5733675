#pragma once
// Helpers that declare the data module's datasets the way a form resource would: a
// remote dataset with its provider, statement lines and parameter types, and persistent
// fields named after their dataset. Everything created is owned by `owner`.
// Thread rule: user-interface thread only.

#include <initializer_list>
#include <string_view>

#include "platform/db/TField.h"
#include "suite/controls/SClientDataSet.h"

struct ParamDecl {
  std::u16string_view name;
  TFieldType type;
};

struct FieldDecl {
  std::u16string_view name;
  TFieldType type;
  int size = 0;
  std::u16string_view label = {};
  bool required = false;
};

// A remote dataset on `provider`; `lines` are the statement's lines (none: the provider
// holds the statement), `params` the statement's parameters with their types.
SClientDataSet* DeclareDataSet(TComponent* owner, std::u16string_view name,
                               std::u16string_view provider,
                               std::initializer_list<std::u16string_view> lines,
                               std::initializer_list<ParamDecl> params);

// A persistent data field "<dataset name><field name>" of `dataSet`.
TField* DeclareField(TComponent* owner, SClientDataSet* dataSet, const FieldDecl& decl,
                     TFieldKind kind = TFieldKind::fkData);
