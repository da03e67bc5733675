#pragma once
// A fuzz target's own checks: a failed one prints what broke and aborts, which libFuzzer
// reports as a crash with the input that caused it. The detail is a callable, made into
// text only when the check fails, so that checks cost nothing on the inputs that pass.
// Thread rule: any thread.

#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void FuzzFail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// Aborts with `what` and the text `detail()` gives on stderr unless `ok`.
template <typename Detail>
void FuzzCheck(bool ok, const char* what, const Detail& detail) {
  if (!ok) FuzzFail(what, detail());
}

inline void FuzzCheck(bool ok, const char* what) {
  if (!ok) FuzzFail(what, {});
}
