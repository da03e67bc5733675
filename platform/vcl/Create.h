#pragma once
// Create<T>(args...): how forms and data modules come to life. Constructs T (its children
// are built and named), then calls AfterConstruction (references bind, the creation
// handler runs). When either throws, everything made so far is freed and the exception
// propagates: no half-made object is left with its owner.
// Returns the new object; its owner (the constructor's owner argument) frees it.
// Thread rule: user-interface thread only.

#include <memory>
#include <utility>

template <class T, class... Args>
T* Create(Args&&... args) {
  std::unique_ptr<T> object(new T(std::forward<Args>(args)...));
  object->AfterConstruction();
  return object.release();
}
