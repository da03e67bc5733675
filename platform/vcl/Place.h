#pragma once
// How forms built in code place their controls, as a form resource would: a control of
// type T owned by `owner`, named, in `parent`, at its bounds (left, top, width, height).
// Returns the control; its owner frees it. Thread rule: user-interface thread only.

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
