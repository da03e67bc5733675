#pragma once
// TComboBox: a choice among Items in a drop-down list. ItemIndex is the chosen item (-1
// for none) and Text its text. In the csDropDownList style (the default) only the items
// can be chosen; csDropDown also takes typed text, and ItemIndex is then the item equal to
// it (letters a to z in any case), or -1.
// OnChange runs whenever ItemIndex or Text changes, by code or by the user; OnClick runs
// each time the user picks an item from the list, also the one already chosen, before
// OnChange. The keyboard works as in any combo box: the arrow keys and typed letters
// choose, Alt+Down and F4 open the list. Its accessible name is the caption of the label
// that names it.
// Thread rule: user-interface thread only.

#include "platform/rtl/StringList.h"
#include "platform/vcl/VclExport.h"
#include "platform/vcl/WinControl.h"

enum class TComboBoxStyle { csDropDown, csDropDownList };

class YVCL_EXPORT TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;

  const TStringList& Items() const noexcept { return items_; }
  // Replaces the items; an ItemIndex beyond them becomes the last one, and Text follows
  // the item at ItemIndex.
  void setItems(const TStringList& items);
  int ItemIndex() const noexcept { return itemIndex_; }
  // Values below -1 become -1, values beyond the items the last item; -1 empties Text.
  void setItemIndex(int index);
  // Chooses the item equal to `text` (letters a to z in any case); without one, none
  // (csDropDownList) or the text itself with ItemIndex -1 (csDropDown).
  void setText(const UnicodeString& text) override;

  TComboBoxStyle Style() const noexcept { return style_; }
  // Leaving csDropDown keeps Text only when it is the chosen item's.
  void setStyle(TComboBoxStyle style);
  // How many items the open list shows before it scrolls: at least 1, 8 by default.
  int DropDownCount() const noexcept { return dropDownCount_; }
  void setDropDownCount(int count);

  // What the user does; the widget calls these, tests without a display too.
  // Picks the item at `index` from the list (clamped as setItemIndex).
  void pick(int index);
  // Types `text` into the edit part; ignored in csDropDownList.
  void typeText(const UnicodeString& text);

  TNotifyEvent OnChange;

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;
  bool ShowsCaption() const noexcept override { return false; }

 private:
  // Sets ItemIndex and Text; true when either changed.
  bool choose(int index, const UnicodeString& text);
  void change();
  int clamp(int index) const noexcept;
  UnicodeString itemText(int index) const;

  TStringList items_;
  int itemIndex_ = -1;
  TComboBoxStyle style_ = TComboBoxStyle::csDropDownList;
  int dropDownCount_ = 8;
};
