#include "platform/rtl/Component.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/rtl/StringUtils.h"

namespace {

// One by-name reference of BindReference. `target` is what `bind` last received;
// `active` goes false when the subscription ends, so a walk over a snapshot skips it.
struct Binding {
  TComponent* holder;
  UnicodeString path;
  UnicodeString rootName;
  std::function<void(TComponent*)> bind;
  TComponent* target = nullptr;
  bool active = true;
};

// Process-wide registry; user-interface thread only, like the components themselves.
// Never destroyed, so components freed during static destruction still find it.
struct Registry {
  std::vector<TComponent*> roots;
  std::vector<std::shared_ptr<Binding>> bindings;
};

Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

UnicodeString rootNameOf(const UnicodeString& path) {
  const int dot = path.indexOf(u".");
  return dot < 0 ? path : path.substr(0, dot);
}

// Calls `bind` with `target` for every active binding that `match` selects; bindings
// may be added or ended by the callbacks, so the walk runs over a snapshot.
template <typename Match>
void rebind(Match match, TComponent* target) {
  const auto snapshot = registry().bindings;
  for (const auto& b : snapshot) {
    if (!b->active || !match(*b)) continue;
    b->target = target;
    b->bind(target);
  }
}

template <typename T>
void eraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

TComponent::TComponent(TComponent* owner) : owner_(nullptr) {
  if (owner) owner->insertComponent(this);
}

TComponent::~TComponent() {
  Registry& reg = registry();
  // The subscriptions of this holder end first: nothing calls back into it from here on.
  for (const auto& b : reg.bindings) {
    if (b->holder == this) b->active = false;
  }
  std::erase_if(reg.bindings, [](const auto& b) { return !b->active; });

  if (registeredRoot_) {
    eraseValue(reg.roots, this);
    registeredRoot_ = false;
    // Every reference into this root goes back to pending: a root of the same name
    // registered later binds it again.
    rebind([this](const Binding& b) { return b.target && SameText(b.rootName, name_); }, nullptr);
  }
  rebind([this](const Binding& b) { return b.target == this; }, nullptr);

  const auto told = std::exchange(notifies_, {});
  for (TComponent* other : told) {
    eraseValue(other->notifies_, this);
    other->Notification(this, true);
  }

  while (!components_.empty()) delete components_.back();
  if (owner_) owner_->removeComponent(this);
}

void TComponent::setName(const UnicodeString& name) {
  if (name == name_) return;
  if (owner_ && !name.isEmpty()) {
    for (const TComponent* sibling : owner_->components_) {
      if (sibling != this && SameText(sibling->name_, name)) {
        throw Exception(u"Ya existe un componente llamado " + name);
      }
    }
  }
  name_ = name;
}

TComponent* TComponent::FindComponent(const UnicodeString& name) const noexcept {
  if (name.isEmpty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameText(c->name_, name)) return c;
  }
  return nullptr;
}

void TComponent::Notification(TComponent* component, bool removing) {
  if (removing) eraseValue(notifies_, component);
  // Owned components hear of their siblings' comings and goings too.
  const auto children = components_;
  for (TComponent* c : children) {
    if (c != component) c->Notification(component, removing);
  }
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  // Both sides are told when the other goes away, so neither keeps a dangling entry.
  if (std::find(notifies_.begin(), notifies_.end(), component) == notifies_.end()) {
    notifies_.push_back(component);
  }
  if (std::find(component->notifies_.begin(), component->notifies_.end(), this) ==
      component->notifies_.end()) {
    component->notifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  eraseValue(notifies_, component);
  eraseValue(component->notifies_, static_cast<TComponent*>(this));
}

void TComponent::RegisterAsRoot() {
  Registry& reg = registry();
  if (!registeredRoot_) {
    reg.roots.push_back(this);
    registeredRoot_ = true;
  }
  const auto snapshot = reg.bindings;
  for (const auto& b : snapshot) {
    if (!b->active || b->target || !SameText(b->rootName, name_)) continue;
    if (TComponent* target = FindGlobalComponent(b->path)) {
      b->target = target;
      b->bind(target);
    }
  }
  Loaded();
}

void TComponent::insertComponent(TComponent* c) {
  components_.push_back(c);
  c->owner_ = this;
  Notification(c, false);
}

void TComponent::removeComponent(TComponent* c) noexcept {
  eraseValue(components_, c);
  c->owner_ = nullptr;
  Notification(c, true);
}

TComponent* FindGlobalComponent(const UnicodeString& path) {
  const UnicodeString rootName = rootNameOf(path);
  if (rootName.isEmpty()) return nullptr;
  TComponent* current = nullptr;
  for (TComponent* root : registry().roots) {
    if (SameText(root->Name(), rootName)) {
      current = root;
      break;
    }
  }
  int start = rootName.length() + 1;
  while (current && start <= path.length()) {
    const int dot = path.indexOf(u".", start);
    const int end = dot < 0 ? path.length() : dot;
    current = current->FindComponent(path.substr(start, end - start));
    start = end + 1;
  }
  return current;
}

void BindReference(TComponent* holder, const UnicodeString& path,
                   std::function<void(TComponent*)> bind) {
  auto b = std::make_shared<Binding>();
  b->holder = holder;
  b->path = path;
  b->rootName = rootNameOf(path);
  b->bind = std::move(bind);
  registry().bindings.push_back(b);
  if (TComponent* target = FindGlobalComponent(path)) {
    b->target = target;
    b->bind(target);
  }
}
