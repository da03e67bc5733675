#pragma once
// TMainMenu: the menu bar of a form. Items() is the root whose sub-items are the bar's
// menus; it belongs to the menu. The form showing the menu is told of every change.
// Thread rule: user-interface thread only.

#include "platform/vcl/MenuItem.h"
#include "platform/vcl/VclExport.h"

class TForm;

class YVCL_EXPORT TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;

  TMenuItem* Items() noexcept { return &items_; }
  const TMenuItem* Items() const noexcept { return &items_; }

 private:
  friend class TForm;
  friend class TMenuItem;
  void changed();

  TMenuItem items_;
  TForm* form_ = nullptr;  // the form showing this menu, set by TForm::setMenu
};
