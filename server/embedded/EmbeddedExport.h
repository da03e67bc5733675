#pragma once
// What the embedded transport's library offers to others; the rest stays hidden.

#define ZUVARARU_EMBEDDED_EXPORT __attribute__((visibility("default")))
