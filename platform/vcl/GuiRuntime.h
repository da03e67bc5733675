#pragma once
// Private to the windowing library: the QApplication that widgets need. When the process
// has none (a plain host, a test), the library makes one, and deletes it when the
// library unloads, after the Application's components are freed.
// Thread rule: user-interface thread only.

#include "platform/rtl/UnicodeString.h"

// Makes sure a QApplication exists and the focus ring follows the focus in it. Without a
// display and without QT_QPA_PLATFORM the offscreen platform is chosen, so scripts run
// headless. Raises Exception "La aplicación no admite ventanas" when the process has a
// non-widget Qt application.
void EnsureWidgetApplication();
// Whether messages go to stderr rather than message boxes: no QApplication, or the
// offscreen (or minimal) platform.
bool IsHeadless();
// Writes a message that no box shows on stderr, as one line.
void WriteHeadless(const UnicodeString& message);
// Stops the focus ring and deletes the QApplication this library made, if any, after
// freeing the Application's components (their widgets need it). When the library is
// unloaded before exit, or when the Application shuts down.
// At process exit the components are freed first, but the QApplication is left to the
// end of the process: its destructor uses Qt globals that are gone by then.
void ReleaseWidgetApplication() noexcept;
// Whether the QApplication is the one this library made.
bool OwnsWidgetApplication() noexcept;
// Frees the components the Application owns, newest first.
void FreeApplicationComponents() noexcept;
