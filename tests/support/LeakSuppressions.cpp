// Fontconfig keeps a cache it never frees; the leak checker of sanitizer builds is told
// to ignore it, and nothing else.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
