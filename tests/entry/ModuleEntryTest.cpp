// The module file as a host drives it: opened with dlopen, never linked, and called
// through all three string forms. The session globals and the application object are
// read from the libraries the module shares with its host.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <string>

#include "module/entry/EntryPoints.h"
#include "platform/remote/AppServer.h"
#include "platform/rtl/OleString.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "suite/base/SessionGlobals.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/QtTestApplication.h"

namespace {

// The values the identity getters must return, which a load must also store in the matching
// session globals.
const char16_t kGuidNet[] = u"{8C3E5A71-2D94-4B6F-A1E7-5F0B9C2D4E63}";
const char16_t kNameNet[] = u"ZUvAraruBD.ZUvAraru";
const char16_t kToken[] = u"3f9a7c21e5b84d60";

// One dlopen of the module file with its entry points; closed (really unmapped) at the end.
class Module {
 public:
  // RTLD_NOW resolves every symbol here, so an unresolved one fails at once and not in the middle
  // of a test. RTLD_LOCAL keeps the module's symbols out of the lookup of libraries loaded later.
  Module() : handle_(dlopen(ZIRIRIDA_PATH, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error(dlerror());
    // The declarations serve only as types inside decltype, which is not evaluated, so the test
    // program needs no definition of these functions at link time.
    load = get<decltype(&YOpLoadDll)>("YOpLoadDll");
    loadW = get<decltype(&YOpLoadDllW)>("YOpLoadDllW");
    unload = get<decltype(&YOpUnLoadDll)>("YOpUnLoadDll");
    tamano = get<decltype(&CambiarTamano)>("CambiarTamano");
    tamanoW = get<decltype(&CambiarTamanoW)>("CambiarTamanoW");
    altura = get<decltype(&CambiarAltura)>("CambiarAltura");
    guidNet = get<decltype(&getServerGuidNet)>("getServerGuidNet");
    nameNet = get<decltype(&getServerNameNet)>("getServerNameNet");
    publicT = get<decltype(&getServerPublicT)>("getServerPublicT");
    guidNetW = get<decltype(&getServerGuidNetW)>("getServerGuidNetW");
    nameNetW = get<decltype(&getServerNameNetW)>("getServerNameNetW");
    publicTW = get<decltype(&getServerPublicTW)>("getServerPublicTW");
  }
  ~Module() {
    // Objects queued with deleteLater may have their destructors in the module. They must run now,
    // because after dlclose that code is no longer mapped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dlclose(handle_);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // The server text is empty, and with it the load succeeds under DCOM, while the same protocol
  // with the server "srv01" raises an error. Tests that need a window but no particular arguments
  // go through here.
  uint32_t loadWide(uint32_t task, const char16_t* params = u"", const char16_t* client = u"1;2") {
    return loadW(task, u"DCOM", u"ALIAS", u"", u"usr", u"pwd", u"7", params, client);
  }

  // These pointers lead into the mapped file and must not be called once this object is destroyed.
  decltype(&YOpLoadDll) load;
  decltype(&YOpLoadDllW) loadW;
  decltype(&YOpUnLoadDll) unload;
  decltype(&CambiarTamano) tamano;
  decltype(&CambiarTamanoW) tamanoW;
  decltype(&CambiarAltura) altura;
  decltype(&getServerGuidNet) guidNet;
  decltype(&getServerNameNet) nameNet;
  decltype(&getServerPublicT) publicT;
  decltype(&getServerGuidNetW) guidNetW;
  decltype(&getServerNameNetW) nameNetW;
  decltype(&getServerPublicTW) publicTW;

 private:
  // F is the exact pointer type of the entry point. The cast cannot check it, so name and type
  // must be kept in step in the constructor's list.
  template <class F>
  F get(const char* name) {
    void* symbol = dlsym(handle_, name);
    if (!symbol) throw std::runtime_error(name);
    return reinterpret_cast<F>(symbol);
  }
  void* handle_;
};

std::u16string text(const UnicodeString& s) { return s.toStdU16(); }

// Gives null both when no control has the handle and when the control is not a form, so tests use
// it to see whether a window exists.
TForm* formOf(uint32_t handle) { return dynamic_cast<TForm*>(FindControl(handle)); }

class ModuleEntryTest : public testing::Test {
 protected:
  void SetUp() override {
    task_ = std::make_unique<QWidget>();
    // winId makes Qt create the native window, whose handle the entry points take as a 32-bit
    // number.
    taskHandle_ = static_cast<uint32_t>(task_->winId());
    module_ = std::make_unique<Module>();
  }
  void TearDown() override {
    // Unload comes before the module is closed, since the objects it frees need their code still
    // mapped. It is harmless for tests that loaded nothing. The task window goes last, with the
    // fixture.
    module_->unload();
    module_.reset();
  }

  std::unique_ptr<QWidget> task_;
  uint32_t taskHandle_ = 0;
  std::unique_ptr<Module> module_;
};

// A server on a protocol this process cannot reach: every argument is stored, and then
// the load fails with the protocol's error instead of opening a window without session.
TEST_F(ModuleEntryTest, WideLoadStoresEveryArgumentBeforeSigningOn) {
  try {
    module_->loadW(taskHandle_, u"DCOM", u"ALIAS", u"srv01", u"ana", u"secreto", u"12", u"x y",
                   u"18.0;2024-03-01");
    // ADD_FAILURE does not leave the test, so the stored arguments are still checked when the load
    // wrongly succeeds.
    ADD_FAILURE() << "loaded without a session";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Protocolo de conexión desconocido: DCOM");
  }
  EXPECT_EQ(gHandleTareas, taskHandle_);
  EXPECT_EQ(App().Handle(), taskHandle_);
  EXPECT_EQ(text(gStProtocolo), u"DCOM");
  EXPECT_EQ(text(gStAliasCnx), u"ALIAS");
  EXPECT_EQ(text(gStParSrv), u"srv01");
  EXPECT_EQ(text(gStParUsu), u"ana");
  EXPECT_EQ(text(gStParPas), u"secreto");
  EXPECT_EQ(text(gStParEmp), u"12");
  // "x y" holds no item that starts with "and", so nothing is left over for this text and both
  // words land in the list.
  EXPECT_EQ(text(gStParHpv), u"");
  ASSERT_NE(gSlParams, nullptr);
  ASSERT_EQ(gSlParams->Count(), 2);
  EXPECT_EQ(text(gSlParams->Strings(1)), u"y");
  EXPECT_EQ(text(gStVersionCliente), u"18.0");
  EXPECT_EQ(text(gStFechaCliente), u"2024-03-01");
  EXPECT_EQ(text(gStServerGUID), u"{4F2A9C1E-7B3D-4E8A-9C61-2D5B8E0F3A17}");
  EXPECT_EQ(text(gStServerName), u"ZUvAraru.ZUvAraruDmr");
  EXPECT_EQ(text(gStServerGUIDNet), kGuidNet);
  EXPECT_EQ(text(gStServerNameNet), kNameNet);
  EXPECT_EQ(text(gStPublicKeyToken), kToken);
}

TEST_F(ModuleEntryTest, OleLoadCopiesArgumentsAndLeavesTheCallersStrings) {
  OleString protocolo("TCP"_us), usuario("luis"_us), cliente("2.1;2023-12-31"_us);
  // The pointer is kept to show afterwards that the caller still has the very same string, and the
  // text comparison shows that its content was not changed either.
  const BSTR before = usuario.get();
  const uint32_t handle = module_->load(taskHandle_, protocolo.get(), nullptr, nullptr,
                                        usuario.get(), nullptr, nullptr, nullptr, cliente.get());
  EXPECT_NE(formOf(handle), nullptr);
  EXPECT_EQ(text(gStProtocolo), u"TCP");
  EXPECT_EQ(text(gStParUsu), u"luis");
  EXPECT_EQ(text(gStAliasCnx), u"");  // a null text is the empty text
  EXPECT_EQ(text(gStParPas), u"");
  EXPECT_EQ(text(gStVersionCliente), u"2.1");
  EXPECT_EQ(text(gStFechaCliente), u"2023-12-31");
  EXPECT_EQ(usuario.get(), before);
  EXPECT_EQ(text(usuario.toUnicode()), u"luis");
}

struct ClientCase {
  const char* name;
  const char16_t* client;
  const char16_t* version;
  const char16_t* date;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from ModuleEntryTest.
class ClientArgumentTest : public ModuleEntryTest,
                           public testing::WithParamInterface<ClientCase> {};

TEST_P(ClientArgumentTest, SplitsIntoVersionAndDate) {
  module_->loadWide(taskHandle_, u"", GetParam().client);
  EXPECT_EQ(text(gStVersionCliente), GetParam().version);
  EXPECT_EQ(text(gStFechaCliente), GetParam().date);
}

// Only the first two pieces count, and they are taken as they stand: " 1.2 ; hoy " gives " 1.2 "
// and " hoy ". A missing piece, or a null argument, gives the empty text.
const ClientCase kClientCases[] = {
    {"TwoPieces", u"18.0.1;2024-01-05", u"18.0.1", u"2024-01-05"},
    {"ThirdPieceDropped", u"1.2;2024-01-05;resto", u"1.2", u"2024-01-05"},
    {"OnlySemicolonFirst", u";2024-01-05", u"", u"2024-01-05"},
    {"NoSemicolonIsAllVersion", u"1.2", u"1.2", u""},
    {"NothingAfterSemicolon", u"1.2;", u"1.2", u""},
    {"EmptyText", u"", u"", u""},
    {"NullText", nullptr, u"", u""},
    {"PiecesNotTrimmed", u" 1.2 ; hoy ", u" 1.2 ", u" hoy "},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClientArgumentTest, testing::ValuesIn(kClientCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModuleEntryTest, BlankExtraParametersKeepTheTextAndTheEarlierList) {
  // "uno AND x" splits into the items "uno" and "x", and the item that starts with "and" becomes
  // the separate text.
  module_->loadWide(taskHandle_, u"uno AND x");
  TStringList* earlier = gSlParams;
  ASSERT_NE(earlier, nullptr);
  EXPECT_EQ(text(gStParHpv), u"AND");
  EXPECT_TRUE(gBoParamsCarga);
  module_->unload();

  module_->loadWide(taskHandle_, u" \t ");
  // Blank text is not split at all: the list object stays the same one with its two items, and the
  // text is stored with its blanks and tab.
  EXPECT_EQ(gSlParams, earlier);
  EXPECT_EQ(text(gStParHpv), u" \t ");
  EXPECT_FALSE(gBoParamsCarga);  // the list is an earlier session's
  ASSERT_EQ(earlier->Count(), 2);
  EXPECT_EQ(text(earlier->Strings(0)), u"uno");
}

TEST_F(ModuleEntryTest, ObjectsAreOwnedByTheApplicationInCreationOrderAndFreedByUnload) {
  const int before = App().ComponentCount();
  module_->loadWide(taskHandle_);
  // The new components come after those already there, so the four names can be checked from index
  // `before` on.
  ASSERT_EQ(App().ComponentCount(), before + 4);
  const char* names[] = {"DtmNmPledu", "FrmNmPledu", "RptNmPledu", "Captura"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(App().Components(before + i)->Name().toUtf8(), names[i]);

  module_->unload();
  EXPECT_EQ(App().ComponentCount(), before);
  for (const char* name : names)
    EXPECT_EQ(App().FindComponent(UnicodeString::fromUtf8(name)), nullptr);
}

TEST_F(ModuleEntryTest, UnloadAndResizeWithoutLoadDoNothing) {
  const int before = App().ComponentCount();
  module_->unload();
  module_->tamano(100, 100);
  module_->altura(50);
  module_->unload();
  EXPECT_EQ(App().ComponentCount(), before);
}

// The host may load again without an unload between. The count shows that the first four objects
// are gone and not merely joined by four more.
TEST_F(ModuleEntryTest, SecondLoadReplacesTheFirstObjects) {
  const int before = App().ComponentCount();
  module_->loadWide(taskHandle_);
  const uint32_t second = module_->loadWide(taskHandle_);
  EXPECT_EQ(App().ComponentCount(), before + 4);
  EXPECT_NE(formOf(second), nullptr);
}

// A creation that fails leaves what was created before it for the next unload.
TEST_F(ModuleEntryTest, FailedLoadReachesTheHostAndUnloadFreesWhatWasCreated) {
  // This takes the name of the second object in creation order. The data module is then already
  // there when the form fails on the duplicate name, and the report is never reached.
  auto* blocker = new TComponent(&App());
  blocker->setName("FrmNmPledu"_us);
  try {
    module_->loadWide(taskHandle_);
    FAIL() << "load should have failed";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message().toUtf8(), "Ya existe un componente llamado FrmNmPledu");
  }
  EXPECT_NE(App().FindComponent("DtmNmPledu"_us), nullptr);
  EXPECT_EQ(App().FindComponent("RptNmPledu"_us), nullptr);
  delete blocker;

  module_->unload();
  EXPECT_EQ(App().FindComponent("DtmNmPledu"_us), nullptr);
}

// The host's size is the whole window's: the File menu's bar and the client area under it.
TEST_F(ModuleEntryTest, ResizeEntryPointsReachTheMainWindow) {
  TForm* form = formOf(module_->loadWide(taskHandle_));
  ASSERT_NE(form, nullptr);
  module_->tamano(800, 600);
  EXPECT_EQ(form->ClientWidth(), 800);
  EXPECT_EQ(form->widget()->height(), 600);
  module_->altura(300);
  // CambiarAltura changes the height alone, so the width of 800 from the call before must remain.
  EXPECT_EQ(form->ClientWidth(), 800);
  EXPECT_EQ(form->widget()->height(), 300);

  // Counted strings: the counts are back after the call.
  UnicodeString width(u"640"), height(u"480");
  UnicodeString extra = width;  // a shared block, count 2
  // The counted pointers are passed as they are. A release too many would free the block that
  // `extra` shares, and one too few would leave it allocated.
  module_->tamanoW(width.counted(), height.counted());
  EXPECT_EQ(form->ClientWidth(), 640);
  EXPECT_EQ(form->widget()->height(), 480);
  EXPECT_EQ(UnicodeString::recordOf(width.counted())->refCount, 2);
  EXPECT_EQ(UnicodeString::recordOf(height.counted())->refCount, 1);

  // Literals are never counted.
  static constexpr CountedLiteral w(u"800"), h(u"600");
  module_->tamanoW(w.text(), h.text());
  EXPECT_EQ(form->ClientWidth(), 800);
  EXPECT_EQ(form->widget()->height(), 600);
  EXPECT_EQ(w.rec.refCount, -1);
  EXPECT_EQ(h.rec.refCount, -1);

  // The classic integer texts: leading blanks, "$" and "0x" hexadecimal.
  UnicodeString blanks(u" 700"), dollar(u"$1F4"), hex(u"0x190");
  module_->tamanoW(blanks.counted(), dollar.counted());
  EXPECT_EQ(form->ClientWidth(), 700);
  EXPECT_EQ(form->widget()->height(), 500);
  module_->tamanoW(hex.counted(), hex.counted());
  EXPECT_EQ(form->ClientWidth(), 400);
}

struct BadSizeCase {
  const char* name;
  const char16_t* a;
  const char16_t* b;
  const char* message;
};

class BadSizeTextTest : public ModuleEntryTest, public testing::WithParamInterface<BadSizeCase> {};

TEST_P(BadSizeTextTest, RaisesConversionErrorAndKeepsTheSize) {
  TForm* form = formOf(module_->loadWide(taskHandle_));
  // Gives the window a known size first, so that a change made before the error would show.
  module_->tamano(500, 400);
  UnicodeString a(GetParam().a), b(GetParam().b);
  try {
    module_->tamanoW(a.counted(), b.counted());
    FAIL() << "conversion should have failed";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message().toUtf8(), GetParam().message);
  }
  EXPECT_EQ(form->ClientWidth(), 500);
  EXPECT_EQ(form->widget()->height(), 400);
  // The count is read only for texts that are not empty. It must be 1 again although the call
  // ended in an exception.
  if (!a.isEmpty()) {
    EXPECT_EQ(UnicodeString::recordOf(a.counted())->refCount, 1);
  }
  if (!b.isEmpty()) {
    EXPECT_EQ(UnicodeString::recordOf(b.counted())->refCount, 1);
  }
}

// Both texts are converted before the size changes: "800" with "6 0" fails on the second and
// leaves the width at 500. With two bad texts the message names the first. The value 2147483648 is
// one above the largest 32-bit signed integer. Blanks may lead a number but not follow it.
const BadSizeCase kBadSizes[] = {
    {"FirstNotANumber", u"80x", u"600", "'80x' no es un valor entero válido"},
    {"FirstConvertedFirst", u"abc", u"xyz", "'abc' no es un valor entero válido"},
    {"SecondNotANumber", u"800", u"6 0", "'6 0' no es un valor entero válido"},
    {"TrailingBlank", u"800 ", u"600", "'800 ' no es un valor entero válido"},
    {"OutOfRange", u"2147483648", u"1", "'2147483648' no es un valor entero válido"},
    {"EmptyText", u"", u"1", "'' no es un valor entero válido"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadSizeTextTest, testing::ValuesIn(kBadSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModuleEntryTest, IdentityGettersGiveTheSameValuesBeforeAndAfterLoad) {
  using OleGetter = decltype(&getServerGuidNet);
  using WideGetter = decltype(&getServerGuidNetW);
  const struct {
    OleGetter ole;
    WideGetter wide;
    const char16_t* expected;
  } getters[] = {{module_->guidNet, module_->guidNetW, kGuidNet},
                 {module_->nameNet, module_->nameNetW, kNameNet},
                 {module_->publicT, module_->publicTW, kToken}};
  // The first round runs before any load and the second after the one at the end of this loop's
  // body.
  for (int round = 0; round < 2; ++round) {
    for (const auto& g : getters) {
      BSTR value = nullptr;
      g.ole(&value);
      g.ole(&value);  // the first string is released or reused, not leaked
      EXPECT_EQ(text(FromOle(value)), g.expected);
      // The length comes from the string's own prefix, so this also catches a length that
      // disagrees with the text before the terminator.
      EXPECT_EQ(SysStringLen(value), std::u16string_view(g.expected).size());
      // The caller owns the string it was given and frees it. The wide text below is only borrowed
      // and is not freed.
      SysFreeString(value);

      const char16_t* wide = nullptr;
      // The wide getter returns the address it was passed.
      EXPECT_EQ(g.wide(&wide), &wide);
      EXPECT_EQ(std::u16string_view(wide), g.expected);
    }
    module_->loadWide(taskHandle_);
  }
}

TEST(ModuleLifetime, LoadsAndUnloadsSeveralTimesInOneProcess) {
  QWidget task;
  const uint32_t taskHandle = static_cast<uint32_t>(task.winId());
  for (int i = 0; i < 3; ++i) {
    // Lives for one pass only, so each pass opens the file, loads, unloads and closes it again.
    Module module;
    // Gives "p0", "p1" and "p2", a different text for each pass, so the check after the loop can
    // tell that the list holds the last one.
    const std::u16string params = u"p" + std::u16string(1, char16_t(u'0' + i));
    const uint32_t handle = module.loadWide(taskHandle, params.c_str());
    ASSERT_NE(formOf(handle), nullptr);
    module.unload();
    // Checked while the file is still mapped: it is unload that must remove the window, not the
    // closing of the module.
    EXPECT_EQ(formOf(handle), nullptr);
  }
  // The globals live in the base library: they outlive the module's code.
  ASSERT_NE(gSlParams, nullptr);
  EXPECT_EQ(text(gSlParams->Strings(0)), u"p2");
}

// A load that names a server reaches "local" through the embedded transport's library,
// opened beside the module because this process registered nothing, and gone at unload.
TEST_F(ModuleEntryTest, TheEmbeddedTransportComesWithTheLoadAndGoesWithTheUnload) {
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  const QTemporaryDir dir;
  const std::u16string database = dir.filePath("embebida.sqlite").toStdU16String();
  ASSERT_FALSE(HasAppServerProtocol("local"));
  const uint32_t handle = module_->loadW(taskHandle_, u"local", u"YANUVA", database.c_str(),
                                         u"DEMO", u"demo", u"2", u"", u"18.0;2024-06-01");
  ASSERT_NE(formOf(handle), nullptr);
  EXPECT_EQ(App().Tag(), 2);
  EXPECT_TRUE(HasAppServerProtocol("local"));
  module_->unload();
  EXPECT_FALSE(HasAppServerProtocol("local"));
}

struct OwnProtocolCase {
  const char* name;
  const char16_t* protocol;
};

void PrintTo(const OwnProtocolCase& c, std::ostream* out) { *out << c.name; }

class HostsOwnProtocolTest : public ModuleEntryTest,
                             public testing::WithParamInterface<OwnProtocolCase> {};

// What the host registered itself stands: the module adds only what is missing.
TEST_P(HostsOwnProtocolTest, StandsOverWhatTheModuleWouldAdd) {
  const std::string protocol = UnicodeString(GetParam().protocol).toUtf8();
  RegisterAppServerProtocol(protocol, [](const std::string&) -> std::unique_ptr<AppServer> {
    throw EDatabaseError(u"el servidor del anfitrión");
  });
  EXPECT_EQ(MessageOf([&] {
              module_->loadW(taskHandle_, GetParam().protocol, u"YANUVA", u"servidor", u"DEMO",
                             u"demo", u"1", u"", u"");
            }),
            "el servidor del anfitrión");
  module_->unload();
  EXPECT_TRUE(HasAppServerProtocol(protocol));
  UnregisterAppServerProtocol(protocol);
}

const OwnProtocolCase kOwnProtocols[] = {{"Local", u"local"}, {"Http", u"http"}};

INSTANTIATE_TEST_SUITE_P(Cases, HostsOwnProtocolTest, testing::ValuesIn(kOwnProtocols),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
