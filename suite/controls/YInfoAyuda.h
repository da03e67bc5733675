#pragma once
// TYInfoAyuda: help links on a form's labels. AsignarEventosMouseDown links label i to
// program item i of the server's answer (BuscarPathProgramaArreglo, see
// server/ProgramLinks.h); CrearLlavesInformacion names the key fields a label's
// information shows, with the fields of the form's dataset (DataSet) that hold their
// values. A click on a linked label opens a small information dialog: the program code,
// its help path and the current record's key values ("COD_EMPL = 11000000"). Linked
// labels show a hand cursor and underlined text in the link colour.
//
// A linked label's OnClick is this component's while it is linked (the label's own
// handler comes back when the link ends); labelClicked() is what it runs. Errors of a
// click go to Application->HandleException.
//
// Labels and the dataset are borrowed: the component asks to be told when they go away
// and then holds nothing of them. The dialog is made on first need; information() gives
// its text without a display.
// Thread rule: user-interface thread only.

#include <memory>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Label.h"
#include "suite/controls/BorrowedPointer.h"
#include "suite/controls/ControlsExport.h"

class YLinkStyle;

class YCONTROLS_EXPORT TYInfoAyuda : public TComponent {
 public:
  explicit TYInfoAyuda(TComponent* owner);
  ~TYInfoAyuda() override;

  // Links labels[i] to the i-th program item of `items`: a variant array (or a single
  // text) whose elements are comma texts of items "CODE=HELP_PATH" (an item holding
  // blanks or commas between double quotes), as the server's method answers. Labels and
  // items beyond the shorter list, null labels and empty items link nothing. Every call
  // replaces all earlier links.
  void AsignarEventosMouseDown(const std::vector<TLabel*>& labels, const Variant& items);
  // The key fields `keyFields` (names separated by ";") the information of `label` shows,
  // their values read from the fields `recordFields` of DataSet, in the same order;
  // replaces the label's earlier keys. Raises Exception when the two lists differ in
  // length. A null label is ignored.
  void CrearLlavesInformacion(const UnicodeString& keyFields, const UnicodeString& recordFields,
                              TLabel* label);

  TDataSet* DataSet() const noexcept { return dataSet_.get(); }
  void setDataSet(TDataSet* dataSet) { dataSet_.set(dataSet); }
  // The dialog's caption; "Información del programa" unless set.
  const UnicodeString& Titulo() const noexcept { return titulo_; }
  void setTitulo(const UnicodeString& title) { titulo_ = title; }

  bool isLinked(const TLabel* label) const noexcept;
  // The linked program of `label`; empty when it is not linked.
  UnicodeString programCode(const TLabel* label) const;
  UnicodeString helpPath(const TLabel* label) const;
  // The dialog's text for `label`, lines separated by "\n": "Programa: <code>",
  // "Ayuda: <path>", then one "<key> = <value>" per key field of the current record
  // ("Sin registro actual" without one). Empty for a label that is not linked. Raises
  // "Campo '<f>' no encontrado" for a record field the dataset lacks.
  UnicodeString information(const TLabel* label) const;
  // What a click on `label` does: opens the information dialog when it is linked.
  void labelClicked(TLabel* label);

  void Notification(TComponent* component, bool removing) override;

 private:
  struct Link {
    TLabel* label;
    UnicodeString code;
    UnicodeString path;
    TNotifyEvent ownClick;  // the label's handler before the link
  };
  struct Keys {
    TLabel* label;
    std::vector<UnicodeString> keys;
    std::vector<UnicodeString> fields;
  };
  const Link* findLink(const TLabel* label) const noexcept;
  void unlinkAll();
  void watch(TLabel* label);
  void unwatchIfUnused(TLabel* label);

  std::vector<Link> links_;
  std::vector<Keys> keys_;
  BorrowedPointer<TDataSet> dataSet_{*this};
  UnicodeString titulo_;
  std::unique_ptr<YLinkStyle> style_;
};
