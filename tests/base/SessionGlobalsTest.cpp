// The session globals live in the base library: a module that writes them and is
// unloaded leaves them behind, and earlier parameter lists stay valid.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "suite/base/SessionGlobals.h"

namespace {

using ProbeWrite = void (*)(const char16_t*);

TEST(SessionGlobalsTest, GlobalsKeepTheirValuesWhenTheModuleIsUnloadedAndLoadedAgain) {
  for (const char16_t* user : {u"ADMIN", u"OPERADOR"}) {
    void* module = dlopen(GLOBALS_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto write = reinterpret_cast<ProbeWrite>(dlsym(module, "ProbeWrite"));
    ASSERT_NE(write, nullptr);
    write(user);
    ASSERT_EQ(dlclose(module), 0);
    EXPECT_EQ(gStParUsu, UnicodeString(user));
    EXPECT_EQ(gByParametro, 3);
    ASSERT_NE(gSlParams, nullptr);
    EXPECT_EQ(gSlParams->Count(), 1);
    EXPECT_EQ((*gSlParams)[0], u"AND COD_EMPR = 1");
  }
}

TEST(SessionGlobalsTest, AnEarlierParameterListStaysValidAfterANewOne) {
  TStringList* first = NewSessionParams();
  first->Add(u"uno");
  TStringList* second = NewSessionParams();
  EXPECT_NE(first, second);
  EXPECT_EQ(gSlParams, second);
  EXPECT_EQ(second->Count(), 0);
  EXPECT_EQ((*first)[0], u"uno");
}

}  // namespace
