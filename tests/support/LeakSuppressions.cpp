// Fontconfig keeps a cache it never frees, and D-Bus (which Qt's X11 platform reaches for
// accessibility) a buffer; the leak checker of sanitizer builds is told to ignore those
// two libraries, and nothing else.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
