#pragma once
// The window system of an end-to-end run. Offscreen by default; a run whose registration
// sets YANUVA_E2E_PLATFORM=xcb shows its windows on the private X server that
// YANUVA_TEST_DISPLAY names (scripts/xvfb.sh start DIR prints it).
// Thread rule: read before the QApplication exists, on the main thread.

#include <cstdlib>
#include <string>

// Whether this run asked for the X server.
inline bool WantsXServer() {
  const char* platform = std::getenv("YANUVA_E2E_PLATFORM");
  return platform && std::string(platform) == "xcb";
}

// The X display for this run; empty when the run is offscreen or no display was given.
inline std::string XDisplay() {
  const char* display = std::getenv("YANUVA_TEST_DISPLAY");
  return WantsXServer() && display ? std::string(display) : std::string();
}

// Why this run cannot show its windows; empty when it can.
inline std::string MissingDisplay() {
  if (!WantsXServer() || !XDisplay().empty()) return {};
  return "YANUVA_TEST_DISPLAY is not set: the X server run needs a display "
         "(export YANUVA_TEST_DISPLAY=$(./scripts/xvfb.sh start DIR))";
}
