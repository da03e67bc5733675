#pragma once
// How forms built in code place their controls, as a form resource would: a control of
// type T owned by `owner`, named, in `parent`, at its bounds (left, top, width, height).
// Returns the control; its owner frees it. NameControls gives controls found by name the
// names assistive technology reads. Thread rule: user-interface thread only.

#include <stdexcept>

#include "platform/vcl/WinControl.h"

struct TBounds {
  int left, top, width, height;
};

template <class T>
T* PlaceControl(TComponent* owner, const char16_t* name, TWinControl* parent, TBounds bounds) {
  auto* control = new T(owner);
  control->setName(name);
  control->setParent(parent);
  control->setBounds(bounds.left, bounds.top, bounds.width, bounds.height);
  return control;
}

// Sets the accessible name of each control of `owner` that `entries` name: pairs of the
// component's Name and its accessible name. A name that is no control of the owner is a
// fault of the form's code (std::logic_error).
template <class Entries>
void NameControls(TComponent& owner, const Entries& entries) {
  for (const auto& [name, accessibleName] : entries) {
    auto* control = dynamic_cast<TControl*>(owner.FindComponent(name));
    if (!control) throw std::logic_error("no control " + UnicodeString(name).toUtf8() + " to name");
    control->setAccessibleName(accessibleName);
  }
}
