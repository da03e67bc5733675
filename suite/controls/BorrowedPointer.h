#pragma once
// A component's pointer to another component it does not own (a dataset, a connection):
// the holder asks to be told when the target goes away, and the pointer then holds none.
// The holder's Notification passes its calls on through notified().
// Ownership: borrows the target; a member of its holder, which must outlive it.
// Thread rule: user-interface thread only.

#include "platform/rtl/Component.h"

template <class T>
class BorrowedPointer {
 public:
  explicit BorrowedPointer(TComponent& holder) noexcept : holder_(holder) {}
  BorrowedPointer(const BorrowedPointer&) = delete;
  BorrowedPointer& operator=(const BorrowedPointer&) = delete;
  ~BorrowedPointer() { set(nullptr); }

  T* get() const noexcept { return target_; }
  void set(T* target) {
    if (target == target_) return;
    if (target_) target_->RemoveFreeNotification(&holder_);
    target_ = target;
    if (target_) target_->FreeNotification(&holder_);
  }
  // From the holder's Notification.
  void notified(const TComponent* component, bool removing) noexcept {
    if (removing && component == target_) target_ = nullptr;
  }

 private:
  TComponent& holder_;
  T* target_ = nullptr;
};
