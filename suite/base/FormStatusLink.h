#pragma once
// FormStatusLink: keeps the base window's status and audit lines on the form's record:
// "Registro 3 de 340 — Editando" and who last changed the record, when and how (the
// fields ACT_USUA, ACT_HORA and ACT_ESTA where the dataset has them). A notice of the
// window (such as the company it opened instead of the one asked for) follows the record's
// status on the same line until it is taken away. While a query by example narrows the
// records, the line says so: "Filtro: 5 de 340 planes".
// Ownership: borrows the data source and the two labels, which outlive it (the window
// owns all three). Thread rule: user-interface thread only.

#include "platform/db/TDataLink.h"
#include "platform/vcl/Label.h"
#include "suite/controls/YSDBQbe.h"

class FormStatusLink : public TDataLink {
 public:
  FormStatusLink(TLabel& status, TLabel& audit) : status_(status), audit_(audit) {}

  // The texts as they stand, also without labels to show them.
  static UnicodeString statusText(const TDataSet* dataSet);
  static UnicodeString auditText(const TDataSet* dataSet);
  // The notice when the load asked for a company (its text as given) that is not one of
  // the user's, and the window opened the user's company `opened` instead.
  static UnicodeString companyFallbackText(const UnicodeString& requested,
                                           const UnicodeString& opened);
  // "Filtro: <shown> de <whole> <records>", or "Filtro: <shown> <records>" when the whole
  // list's size is not known (negative).
  static UnicodeString filterText(int shown, int whole, const UnicodeString& records);

  // The query-by-example button whose filter the line tells of (borrowed; it outlives the
  // link), and what the records are called ("planes"; "registros" unless set).
  void setQbe(const TYSDBQbe* qbe) noexcept { qbe_ = qbe; }
  void setRecordsName(const UnicodeString& records) { records_ = records; }
  // Shows the lines anew (the filter changed).
  void refresh();

  // Shown after the record's status until replaced; the empty text takes it away.
  void setNotice(const UnicodeString& notice);
  const UnicodeString& notice() const noexcept { return notice_; }

 protected:
  void ActiveChanged() override { refresh(); }
  void DataSetChanged() override { refresh(); }
  void RecordChanged(TField* /*field*/) override { refresh(); }
  void EditingChanged() override { refresh(); }

 private:
  TLabel& status_;
  TLabel& audit_;
  UnicodeString notice_;
  const TYSDBQbe* qbe_ = nullptr;
  UnicodeString records_ = u"registros";
};
