// A host that knows the module only by its C entry points: it opens the module file with
// dlopen, resolves the entry points with dlsym, signs on, resizes the window, unloads and
// closes the file again, twice. It makes no Qt object and calls nothing of the project's
// libraries. Built a second time with PLAIN_HOST_QAPPLICATION, it first makes a QApplication
// of its own and shows the module's window in it, as a Qt host does.
//
//   entry_plain_host MODULE PROTOCOL SERVER USER COMPANY
//
// The password comes from the environment variable YANUVA_PASSWORD. Exit status 0 when every
// step went through; 1 with the step and the module's message on standard error otherwise.

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#ifdef PLAIN_HOST_QAPPLICATION
#include <QApplication>
#include <QWidget>
#endif

namespace {

using LoadWide = uint32_t (*)(uint32_t, const char16_t*, const char16_t*, const char16_t*,
                              const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                              const char16_t*);
using Unload = void (*)();
using Resize = void (*)(int32_t, int32_t);
using ResizeHeight = void (*)(int32_t);
using IdentityWide = const char16_t** (*)(const char16_t**);

std::u16string wide(const char* text) {
  std::u16string result;
  for (const char* c = text; *c; ++c) result.push_back(static_cast<unsigned char>(*c));
  return result;
}

[[noreturn]] void fail(const std::string& step, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", step.c_str(), why.c_str());
  std::exit(1);
}

template <class F>
F entry(void* module, const char* name) {
  void* symbol = dlsym(module, name);
  if (!symbol) fail("dlsym", name);
  return reinterpret_cast<F>(symbol);
}

// One round as a host runs it: open the module file, sign on, resize, unload, close it.
void round(const char* path, const std::u16string& protocol, const std::u16string& server,
           const std::u16string& user, const std::u16string& company,
           const std::u16string& password) {
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!module) fail("dlopen", dlerror());
  const auto load = entry<LoadWide>(module, "YOpLoadDllW");
  const auto unload = entry<Unload>(module, "YOpUnLoadDll");
  const auto resize = entry<Resize>(module, "CambiarTamano");
  const auto resizeHeight = entry<ResizeHeight>(module, "CambiarAltura");
  const auto serverName = entry<IdentityWide>(module, "getServerNameNetW");

  const char16_t* name = nullptr;
  serverName(&name);
  if (!name || std::u16string(name) != u"ZUvAraruBD.ZUvAraru")
    fail("getServerNameNetW", "otro nombre");

  uint32_t window = 0;
  std::string error;  // the module's message, kept apart from the module's exception object
  try {
    window = load(0, protocol.c_str(), u"YANUVA", server.c_str(), user.c_str(), password.c_str(),
                  company.c_str(), u"", u"18.0;2024-06-01");
    resize(900, 640);
    resizeHeight(500);
  } catch (const std::exception& thrown) {
    error = thrown.what();
  }
  if (!error.empty()) {
    // What the load made before the error goes with the unload, before the code goes.
    unload();
    dlclose(module);
    fail("YOpLoadDllW", error);
  }
  if (window == 0) fail("YOpLoadDllW", "sin ventana");
#ifdef PLAIN_HOST_QAPPLICATION
  QWidget* shown = QWidget::find(window);
  if (!shown) fail("QWidget::find", "sin ventana");
  shown->show();
  QApplication::processEvents();
  resize(1000, 700);
  QApplication::processEvents();
  if (shown->width() != 1000) fail("CambiarTamano", std::to_string(shown->width()));
#endif
  unload();
#ifdef PLAIN_HOST_QAPPLICATION
  if (QWidget::find(window)) fail("YOpUnLoadDll", "la ventana sigue");
#endif
  if (dlclose(module) != 0) fail("dlclose", dlerror());
}

int run(int argc, char** argv) {
  if (argc != 6) fail("uso", "entry_plain_host MODULE PROTOCOL SERVER USER COMPANY");
#ifdef PLAIN_HOST_QAPPLICATION
  static int qtArgc = 1;
  static char qtName[] = "qt_host";
  static char* qtArgv[] = {qtName, nullptr};
  QApplication app(qtArgc, qtArgv);
#endif
  const char* password = std::getenv("YANUVA_PASSWORD");
  // The second round finds nothing of the first: neither its application nor its transport.
  for (int i = 0; i < 2; ++i)
    round(argv[1], wide(argv[2]), wide(argv[3]), wide(argv[4]), wide(argv[5]),
          wide(password ? password : ""));
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
