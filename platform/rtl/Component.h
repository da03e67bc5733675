#pragma once
// TComponent: a named object owned by another component; an owner frees the components
// it owns, in reverse order of insertion, when it is freed, and a component freed
// first leaves its owner's list. Names are unique among the components of one owner
// (case-insensitive); the empty name is allowed more than once.
//
// Cross-references between forms bind by name ("FrmNmPledu.DCOMCnction"): a reference
// asked for before the named root component exists is kept pending and resolved when a
// root of that name is registered; a root that goes away clears the references into it.
// Ownership: an owner deletes the components it owns, so owned components are created
// with new. A component going away tells the components that asked (FreeNotification)
// and its owner, whose Notification passes it on to every component it owns.
// Thread rule: user-interface thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

class YRTL_EXPORT TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const UnicodeString& Name() const noexcept { return name_; }
  // Raises Exception "Ya existe un componente llamado <name>" on a clash.
  void setName(const UnicodeString& name);
  intptr_t Tag() const noexcept { return tag_; }
  void setTag(intptr_t tag) noexcept { tag_ = tag; }
  TComponent* Owner() const noexcept { return owner_; }

  int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
  TComponent* FindComponent(const UnicodeString& name) const noexcept;  // null when absent

  // Called by the owner of a component that is going away, for every component that
  // asked to be told (FreeNotification); clear pointers to it here.
  virtual void Notification(TComponent* component, bool removing);
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Registers this component as a root that references bind to by its Name, and resolves
  // pending references into it. Forms and data modules call it once their children exist.
  void RegisterAsRoot();

 protected:
  // Called after all children of a root exist and its pending references are bound.
  virtual void Loaded() {}

 private:
  void insertComponent(TComponent* c);
  void removeComponent(TComponent* c) noexcept;

  UnicodeString name_;
  intptr_t tag_ = 0;
  TComponent* owner_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> notifies_;
  bool registeredRoot_ = false;
};

// Resolves "Root.Child" (or "Root") to a component, or null.
YRTL_EXPORT TComponent* FindGlobalComponent(const UnicodeString& path);

// Calls `bind` with the component at `path` as soon as it exists (at once when it does),
// and with null when it goes away. `holder` owns the subscription: it ends when the
// holder is freed.
YRTL_EXPORT void BindReference(TComponent* holder, const UnicodeString& path,
                               std::function<void(TComponent*)> bind);
