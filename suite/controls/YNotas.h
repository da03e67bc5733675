#pragma once
// TYNotas: the flat notes button of a form. Its click opens a modal dialog with the notes
// of the form's current record (user, time, text; newest first) and a box to add one;
// "Agregar" stores the note through the provider "DtsPNotas" on the dataset's connection.
// The server stamps each note with the signed-on user and its own time; Usuario is only
// shown. Without a current record the click shows why instead (through the application's
// error display, like every error of the click and of the dialog).
//
// The record: the company is the record's COD_EMPR when the dataset has one, else the
// current company; the key is the text of the Campo fields (names separated by ";")
// besides COD_EMPR; Forma names the form ("YPnLibme"). See CurrentRecord.h.
//
// The dialog opens with the focus in the box of the new note, so that the clerk types
// straight away. The model works without a display: notes() and addNote() are the
// dialog's requests; the dialog and the widget are made on first need. DataSet is borrowed: the
// button asks to be told when it goes away and then holds none. Thread rule: user-interface thread
// only.

#include <string>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/vcl/SpeedButton.h"
#include "suite/controls/BorrowedPointer.h"
#include "suite/controls/ControlsExport.h"

struct YNote {
  UnicodeString user;
  TDateTime time = 0;
  UnicodeString text;
};

class YCONTROLS_EXPORT TYNotas : public TSpeedButton {
 public:
  explicit TYNotas(TComponent* owner);
  ~TYNotas() override;

  TDataSet* DataSet() const noexcept { return dataSet_.get(); }
  void setDataSet(TDataSet* dataSet) { dataSet_.set(dataSet); }
  // The dialog's caption while NombreRegistro is empty.
  const UnicodeString& TituloForma() const noexcept { return tituloForma_; }
  void setTituloForma(const UnicodeString& title) { tituloForma_ = title; }
  // What the clerk calls one record ("plan"): the dialog is then titled with it and the
  // record's key, "Notas del plan 341". Empty (the default): TituloForma names it.
  const UnicodeString& NombreRegistro() const noexcept { return nombreRegistro_; }
  void setNombreRegistro(const UnicodeString& name) { nombreRegistro_ = name; }
  const UnicodeString& Forma() const noexcept { return forma_; }
  void setForma(const UnicodeString& form) { forma_ = form; }
  const UnicodeString& Campo() const noexcept { return campo_; }
  void setCampo(const UnicodeString& fields) { campo_ = fields; }
  // The user code the dialog shows.
  const UnicodeString& Usuario() const noexcept { return usuario_; }
  void setUsuario(const UnicodeString& user) { usuario_ = user; }

  // The current record's notes, newest first. Raises Exception with the user's message
  // when there is no current record or Forma is empty, and the server's refusals (another
  // company: "No tiene permiso para la empresa <n>").
  std::vector<YNote> notes() const;
  // The dialog's title for the current record: "Notas del <NombreRegistro> <key>", else
  // TituloForma, else "Notas del registro". Raises as notes() when NombreRegistro is set.
  UnicodeString dialogTitle() const;
  // Stores a new note on the current record. Raises, storing nothing, for a blank text,
  // one over 2,000 characters or holding characters the notes cannot keep (outside code
  // page 1252), and for the reasons of notes(). A note whose answer was lost keeps its
  // request id: adding the same note to the same record again sends the same request,
  // which the server stores once.
  void addNote(const UnicodeString& text);

  // Runs OnClick, then opens the dialog; errors go to Application->HandleException.
  void Click() override;
  void Notification(TComponent* component, bool removing) override;

 protected:
  void syncWidget() override;

 private:
  BorrowedPointer<TDataSet> dataSet_{*this};
  UnicodeString tituloForma_;
  UnicodeString nombreRegistro_;
  UnicodeString forma_;
  UnicodeString campo_;
  UnicodeString usuario_;
  // The request of the last note whose answer was lost, and its id.
  std::string unansweredNote_;
  std::string unansweredNoteId_;
};
