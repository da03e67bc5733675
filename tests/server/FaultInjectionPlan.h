#pragma once
// FaultInjectionPlan: which statement of a storage fails and how, shared by every
// connection a FaultInjectionConnection wraps. Statements are counted from arm(): every
// run(), runClient(), script(), begin() and commit() of any of the storage's connections
// is one; the armed one fails instead of running, and later ones run normally, so each
// arm() injects one fault. Thread rule: one test thread (the server under test is called
// from it).

namespace zuvararu {

enum class InjectedFault {
  FailStatement,   // the statement fails as a driver error would, the connection stays usable
  DropConnection,  // the database connection is lost at the statement
};

class FaultInjectionPlan {
 public:
  // Requires: `statement` >= 1. Restarts the count.
  void arm(int statement, InjectedFault fault) {
    target_ = statement;
    fault_ = fault;
    seen_ = 0;
    fired_ = false;
  }
  void disarm() { target_ = 0; }

  // Counts one statement; true when it is the one to fail.
  bool strikes() {
    if (target_ == 0) return false;
    if (++seen_ != target_) return false;
    fired_ = true;
    return true;
  }

  InjectedFault fault() const noexcept { return fault_; }
  // Whether the armed statement was reached since arm().
  bool fired() const noexcept { return fired_; }

 private:
  int target_ = 0;  // 0: nothing armed
  int seen_ = 0;
  bool fired_ = false;
  InjectedFault fault_ = InjectedFault::FailStatement;
};

}  // namespace zuvararu
