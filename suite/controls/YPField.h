#pragma once
// TYPField: the look-up speed button of a form field: flat, with a magnifier glyph of its
// own in two states (enabled, disabled). It carries what the value-list request needs:
// the statement (SQL) and its values (Valores), the variables it takes, the field that
// receives the choice (Destino), the dialog's caption and column captions (Titulo,
// Titulos), the look-up field and value, the dataset and the application-server
// connection. DataBaseName is kept but not read.
//
// Variables, Destino and Titulos are lists of lines: line i of Variables names the query
// column that goes to the field of line i of Destino; Titulos holds one column caption per
// query column, in order, or no line.
//
// DataSet and RemoteServer are borrowed: the button asks to be told when they go away and
// then holds none. A click on a button without RemoteServer first binds the connection its
// owner holds (the first TRemoteConnection among the owner's components: the window's
// DCOMCnction), so a request always starts with the window's connection; a connection set
// explicitly is kept. The widget is made on first need; the model works without a display.
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/SpeedButton.h"
#include "suite/controls/BorrowedPointer.h"
#include "suite/controls/ControlsExport.h"

class YCONTROLS_EXPORT TYPField : public TSpeedButton {
 public:
  explicit TYPField(TComponent* owner);
  ~TYPField() override;

  TStringList& SQL() noexcept { return sql_; }
  const TStringList& SQL() const noexcept { return sql_; }
  void setSQL(const TStringList& lines) { sql_.Assign(lines); }
  TStringList& Valores() noexcept { return valores_; }
  const TStringList& Valores() const noexcept { return valores_; }
  void setValores(const TStringList& values) { valores_.Assign(values); }

  TStringList& Variables() noexcept { return variables_; }
  const TStringList& Variables() const noexcept { return variables_; }
  void setVariables(const TStringList& variables) { variables_.Assign(variables); }
  TStringList& Destino() noexcept { return destino_; }
  const TStringList& Destino() const noexcept { return destino_; }
  void setDestino(const TStringList& destinations) { destino_.Assign(destinations); }
  const UnicodeString& Titulo() const noexcept { return titulo_; }
  void setTitulo(const UnicodeString& title) { titulo_ = title; }
  TStringList& Titulos() noexcept { return titulos_; }
  const TStringList& Titulos() const noexcept { return titulos_; }
  void setTitulos(const TStringList& titles) { titulos_.Assign(titles); }
  const UnicodeString& LookUpField() const noexcept { return lookUpField_; }
  void setLookUpField(const UnicodeString& field) { lookUpField_ = field; }
  const UnicodeString& LookUpValue() const noexcept { return lookUpValue_; }
  void setLookUpValue(const UnicodeString& value) { lookUpValue_ = value; }
  const UnicodeString& DataBaseName() const noexcept { return dataBaseName_; }
  void setDataBaseName(const UnicodeString& name) { dataBaseName_ = name; }

  TDataSet* DataSet() const noexcept { return dataSet_.get(); }
  void setDataSet(TDataSet* dataSet) { dataSet_.set(dataSet); }
  TRemoteConnection* RemoteServer() const noexcept { return remoteServer_.get(); }
  void setRemoteServer(TRemoteConnection* connection) { remoteServer_.set(connection); }

  // The built-in glyph: a PNG of two 16×16 magnifiers side by side, the enabled one left
  // and the disabled one right. Made once, at first use; valid for the process's life.
  static const std::vector<unsigned char>& Glyph();
  static constexpr int NumGlyphs() noexcept { return 2; }

  // Binds the owner's connection when RemoteServer is empty, then runs OnClick.
  void Click() override;
  void Notification(TComponent* component, bool removing) override;

 protected:
  void syncWidget() override;

 private:
  TStringList sql_;
  TStringList valores_;
  TStringList variables_;
  TStringList destino_;
  UnicodeString titulo_;
  TStringList titulos_;
  UnicodeString lookUpField_;
  UnicodeString lookUpValue_;
  UnicodeString dataBaseName_;
  BorrowedPointer<TDataSet> dataSet_{*this};
  BorrowedPointer<TRemoteConnection> remoteServer_{*this};
};
