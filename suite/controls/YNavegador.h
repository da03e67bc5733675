#pragma once
// TYNavegador: a dataset navigator on a data source: a row of buttons for first, prior,
// next, last, insert, delete, edit, post, cancel and refresh. VisibleButtons says which
// are shown (side by side, sharing the width); Hints holds one tooltip per button in the
// order above (an empty list, or an empty line, gives none).
//
// The buttons follow the dataset (ButtonEnabled): all are off while the dataset is closed
// or the navigator has no data source; first and prior are on unless at Bof, next and
// last unless at Eof; insert and refresh while browsing; edit while browsing a record;
// delete while there is a record (browsed, edited, or being inserted, which it drops);
// post and cancel only while editing or inserting.
// BtnClick does what a button does, as the user's click on it: nothing when the button is
// off; delete asks Confirm("¿Borrar el registro?") and deletes only on Sí. An error of the
// dataset (a refused post, a failed refresh) is shown through Application->HandleException
// and leaves the record as the dataset left it (a refused post stays in its edit).
//
// The Qt widget is created on first need and is an implementation detail.
// Ownership: the data source is borrowed; the navigator forgets it when it goes away.
// Thread rule: user-interface thread only.

#include <cstdint>
#include <set>

#include "platform/db/TDataLink.h"
#include "platform/db/TDataSource.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/WinControl.h"
#include "suite/controls/ControlsExport.h"
#include "suite/controls/DataSourceWatch.h"

enum class TNavigateBtn : uint8_t {
  nbFirst,
  nbPrior,
  nbNext,
  nbLast,
  nbInsert,
  nbDelete,
  nbEdit,
  nbPost,
  nbCancel,
  nbRefresh,
};
using TNavButtonSet = std::set<TNavigateBtn>;

class YCONTROLS_EXPORT TYNavegador : public TWinControl, private TDataLink {
 public:
  explicit TYNavegador(TComponent* owner);
  ~TYNavegador() override;

  using TDataLink::DataSet;
  using TDataLink::DataSource;
  void setDataSource(TDataSource* source);

  // Every button unless set otherwise.
  const TNavButtonSet& VisibleButtons() const noexcept { return visibleButtons_; }
  void setVisibleButtons(const TNavButtonSet& buttons);
  bool Flat() const noexcept { return flat_; }
  void setFlat(bool flat);
  // The buttons' Spanish names unless set otherwise.
  const TStringList& Hints() const noexcept { return hints_; }
  void setHints(const TStringList& hints);

  // Whether `button` is on for the dataset as it stands.
  bool ButtonEnabled(TNavigateBtn button) const;
  void BtnClick(TNavigateBtn button);

  void Notification(TComponent* component, bool removing) override;

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;

 private:
  void ActiveChanged() override { changed(); }
  void DataSetChanged() override { changed(); }
  void EditingChanged() override { changed(); }
  void act(TNavigateBtn button);

  TNavButtonSet visibleButtons_;
  TStringList hints_;
  bool flat_ = false;
  DataSourceWatch watch_{*this};
};
