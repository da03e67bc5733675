/*
 * Ties the root menu item to the form showing it and passes item changes on.
 */
#include "platform/vcl/MainMenu.h"

#include "platform/vcl/Form.h"

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), items_(nullptr) {
  items_.menu_ = this;
}

TMainMenu::~TMainMenu() {
  items_.menu_ = nullptr;
  if (form_) form_->setMenu(nullptr);
}

void TMainMenu::changed() {
  if (form_) form_->menuChanged();
}
