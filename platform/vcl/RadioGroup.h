#pragma once
// TRadioGroup: a captioned group of radio buttons, one per item; ItemIndex is the
// chosen one (-1 for none). Picking one by code or by the user runs OnClick. Tab stops at
// the chosen button (the first when none is chosen) and the arrow keys choose another.
// Thread rule: user-interface thread only.

#include "platform/rtl/StringList.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/VclExport.h"

class YVCL_EXPORT TRadioGroup : public TGroupBox {
 public:
  explicit TRadioGroup(TComponent* owner);
  ~TRadioGroup() override;

  const TStringList& Items() const noexcept { return items_; }
  // Replaces the items; an ItemIndex beyond them becomes the last one.
  void setItems(const TStringList& items);
  int ItemIndex() const noexcept { return itemIndex_; }
  // Values below -1 become -1, values beyond the items the last item.
  void setItemIndex(int index);
  int Columns() const noexcept { return columns_; }
  void setColumns(int columns);

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;
  void appendTabChain(std::vector<QWidget*>& chain) const override;

 private:
  friend class RadioGroupWidget;
  TStringList items_;
  int itemIndex_ = -1;
  int columns_ = 1;
};
