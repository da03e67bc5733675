#pragma once
// TMenuItem: one entry of a menu, with sub-items. Items are components (owned by their
// form); a parent item lists its sub-items borrowed and forgets one that is freed.
// Changes reach the menu bar of the form that shows the menu.
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/rtl/Component.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Handles.h"
#include "platform/vcl/VclExport.h"

class TMainMenu;

class YVCL_EXPORT TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  // "-" makes a separator.
  const UnicodeString& Caption() const noexcept { return caption_; }
  void setCaption(const UnicodeString& caption);
  bool Enabled() const noexcept { return enabled_; }
  void setEnabled(bool enabled);
  bool Visible() const noexcept { return visible_; }
  void setVisible(bool visible);
  bool Checked() const noexcept { return checked_; }
  void setChecked(bool checked);

  int Count() const noexcept { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  // Takes `item` as the last sub-item (it leaves its previous parent item).
  void Add(TMenuItem* item);
  void Remove(TMenuItem* item) noexcept;
  TMenuItem* Parent() const noexcept { return parent_; }

  TNotifyEvent OnClick;
  void Click();

 private:
  friend class TMainMenu;
  void changed();

  UnicodeString caption_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  TMainMenu* menu_ = nullptr;  // set on the root item only
};
