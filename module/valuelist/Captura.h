#pragma once
// TCaptura: the modal value-list dialog "Captura" that every look-up button uses. It lists
// the rows of a look-up query (CdsTmp on the server's provider "DtsPTemporal"), lets the
// clerk narrow them by query by example (YSDBQbe1), search them incrementally (CmbCampos,
// edtBusqueda) or by value (edtValor, SpeedButton1), and copies the chosen row's columns
// into the fields of the request's target record (BitBtnAceptarClick). Requests reach it
// through EjecutarLupa and CapturarValores (ValueListRequest.h).
//
// Ownership: owned by the Application; its components, FValores, FVariables and FDestino
// are its own. FDataSet is borrowed and becomes null when that dataset goes away.
// Thread rule: user-interface thread only.

#include <memory>

#include "platform/db/TDataSource.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/SpeedButton.h"
#include "suite/controls/BorrowedPointer.h"
#include "suite/controls/SClientDataSet.h"
#include "suite/controls/YNavegador.h"
#include "suite/controls/YSDBQbe.h"
#include "suite/controls/YanuvaDBgrid.h"
#include "suite/controls/YsCmbCodigo.h"

class TCaptura : public TForm {
 public:
  // Requires: created through Create<T>().
  explicit TCaptura(TComponent* owner);
  ~TCaptura() override;

  // Lists every row (FBoAbrir) or asks for criteria first, then fills the field combo
  // with the columns and their titles and empties both search edits.
  void FormShow(TComponent* Sender);
  // Applies the request's titles as the columns' labels, or reports a titles list whose
  // length differs from the columns; then lets the grid lay out its columns anew.
  void CdsTmpAfterOpen(TDataSet& DataSet);
  // The accept button is enabled while the list has a row.
  void Datos1DataChange(TDataSource& Sender, TField* Field);
  // Copies the current row: its values into FValores and, while the target record is
  // being edited or inserted, into the destination fields, each write with the field's
  // Tag raised by 1000. Parametrisation errors are shown and end the copy; errors of the
  // fields (a refused value, a missing field) reach the caller.
  void BitBtnAceptarClick(TComponent* Sender);
  // With a row: accepts it, closes the dialog and marks the request as accepted.
  void DBGrid1DblClick(TComponent* Sender);
  void CmbCamposClick(TComponent* Sender);
  // Keeps the search text as it was before the key (gStBusqueda); Key is left as it is.
  void edtBusquedaKeyPress(TComponent* Sender, char16_t& Key);
  // Moves to the first row whose chosen column begins with the text (letter case
  // ignored); a text the column's type cannot take is undone without a message.
  void edtBusquedaChange(TComponent* Sender);
  // Searches for edtValor's text as if it had been typed into edtBusqueda.
  void SpeedButton1Click(TComponent* Sender);
  // The key-down handler of both search edits: Up and Down move to the prior and next
  // row, Page Up and Page Down by the rows the grid shows less one, Ctrl+Home and Ctrl+End
  // to the first and last row, leaving the search texts as they are. Other keys go on to
  // the edit (Enter then accepts, Escape cancels).
  void SearchKeyDown(TComponent* Sender, uint16_t& Key, const TShiftState& Shift);

  void Notification(TComponent* component, bool removing) override;

  TDataSet* FDataSet() const noexcept { return dataSet_.get(); }
  void setFDataSet(TDataSet* dataSet) { dataSet_.set(dataSet); }

  // True: show lists every row at once; false: show asks for criteria first.
  bool FBoAbrir = false;
  std::unique_ptr<TStringList> FVariables;
  std::unique_ptr<TStringList> FValores;
  std::unique_ptr<TStringList> FDestino;

  // The components, owned by the dialog and valid for its life.
  TLabel* Label3;
  TLabel* Label4;
  TLabel* Label5;
  TYsCmbCodigo* CmbCampos;
  TEdit* edtBusqueda;
  TEdit* edtValor;
  TSpeedButton* SpeedButton1;
  TYanuvaDBgrid* DBGrid1;
  TYNavegador* YNavegador1;
  TPanel* Panel2;
  TBitBtn* BitBtnAceptar;
  TBitBtn* BitBtn2;
  TYSDBQbe* YSDBQbe1;
  TBitBtn* BitBtn3;
  TPanel* sistemas;
  TImage* ImgYanuva;
  TLabel* LblVersion;
  TLabel* LblNmVersion;
  TDataSource* Datos1;
  SClientDataSet* CdsTmp;

 private:
  void buildForm();
  // Writes `value` into the target's field `destination` with its Tag raised by 1000.
  void writeDestination(const UnicodeString& destination, const UnicodeString& value);
  // Step 7 of the accept: the button's look-up value from the current row.
  void takeLookUpValue();

  BorrowedPointer<TDataSet> dataSet_{*this};
};
