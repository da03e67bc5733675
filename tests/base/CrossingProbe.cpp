// A stand-in module built with hidden symbols, as the module file is: it catches by type
// the errors that the libraries raise and casts the components they create, and it creates
// components and raises errors for the test program to catch and cast.
#include "tests/base/CrossingCases.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

// The class that catches, here, the error of case `index` of kErrorCases.
PROBE_EXPORT const char* ProbeCaughtAs(int index) { return CaughtAs(kErrorCases[index].raise); }

// Runs case `index` of kErrorCases here and lets its error pass on to the caller.
PROBE_EXPORT void ProbeRaise(int index) { kErrorCases[index].raise(); }

// What `component` is, cast here.
PROBE_EXPORT const char* ProbeKindOf(TComponent* component) { return KindOf(component); }

// The component of case `index` of kComponentCases, created here and owned by `owner`.
PROBE_EXPORT TComponent* ProbeCreate(int index, TComponent* owner) {
  return kComponentCases[index].create(owner);
}
