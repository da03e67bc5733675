/*
 * Keeps menu items in a tree linked both ways. Edits end in changed(), which climbs to the root
 * and tells the menu there, if it has one.
 */
#include "platform/vcl/MenuItem.h"

#include <algorithm>

#include "platform/vcl/MainMenu.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  // Sub-items are not freed here; without this their destructors would call Remove() on a
  // destroyed parent.
  for (TMenuItem* item : items_) item->parent_ = nullptr;
  items_.clear();
  if (parent_) parent_->Remove(this);
}

void TMenuItem::setCaption(const UnicodeString& caption) {
  caption_ = caption;
  changed();
}

void TMenuItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  changed();
}

void TMenuItem::setVisible(bool visible) {
  visible_ = visible;
  changed();
}

void TMenuItem::setChecked(bool checked) {
  checked_ = checked;
  changed();
}

void TMenuItem::Add(TMenuItem* item) {
  // Leaving first keeps an item in one list only; adding it to the same parent again moves it
  // last.
  if (item->parent_) item->parent_->Remove(item);
  item->parent_ = this;
  items_.push_back(item);
  changed();
}

void TMenuItem::Remove(TMenuItem* item) noexcept {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  changed();
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

void TMenuItem::changed() {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  if (root->menu_) root->menu_->changed();
}
