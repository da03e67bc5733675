// Errors and components that cross libraries keep their type: an error raised in one
// library is caught by its class in another (here the crossing probe, a stand-in module
// with hidden symbols) and in the program, and a component created on one side of the
// module boundary is cast with dynamic_cast on the other. Each of these fails when a
// library keeps a class's type information to itself.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/base/CrossingCases.h"

namespace {

using ProbeCaughtAs = const char* (*)(int);
using ProbeRaise = void (*)(int);
using ProbeKindOf = const char* (*)(TComponent*);
using ProbeCreate = TComponent* (*)(int, TComponent*);

class CrossLibraryTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = dlopen(CROSSING_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    caughtAs_ = reinterpret_cast<ProbeCaughtAs>(dlsym(module_, "ProbeCaughtAs"));
    raise_ = reinterpret_cast<ProbeRaise>(dlsym(module_, "ProbeRaise"));
    kindOf_ = reinterpret_cast<ProbeKindOf>(dlsym(module_, "ProbeKindOf"));
    create_ = reinterpret_cast<ProbeCreate>(dlsym(module_, "ProbeCreate"));
    ASSERT_TRUE(caughtAs_ && raise_ && kindOf_ && create_);
  }
  void TearDown() override {
    owner_.reset();  // the probe's components go before the probe does
    if (module_ != nullptr) {
      EXPECT_EQ(dlclose(module_), 0);
    }
  }

  void* module_ = nullptr;
  ProbeCaughtAs caughtAs_ = nullptr;
  ProbeRaise raise_ = nullptr;
  ProbeKindOf kindOf_ = nullptr;
  ProbeCreate create_ = nullptr;
  std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);
};

TEST_F(CrossLibraryTypesTest, TheModuleCatchesALibrarysErrorByItsClass) {
  for (int i = 0; i < static_cast<int>(std::size(kErrorCases)); ++i) {
    SCOPED_TRACE(kErrorCases[i].name);
    EXPECT_STREQ(caughtAs_(i), kErrorCases[i].caughtAs);
  }
}

TEST_F(CrossLibraryTypesTest, TheProgramCatchesByItsClassAnErrorThatCrossedTheModule) {
  for (int i = 0; i < static_cast<int>(std::size(kErrorCases)); ++i) {
    SCOPED_TRACE(kErrorCases[i].name);
    EXPECT_STREQ(CaughtAs([&] { raise_(i); }), kErrorCases[i].caughtAs);
    try {
      raise_(i);
      ADD_FAILURE() << "nothing was raised";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), kErrorCases[i].message);
    }
  }
}

TEST_F(CrossLibraryTypesTest, TheModuleCastsAComponentTheProgramCreated) {
  for (const ComponentCase& c : kComponentCases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(kindOf_(c.create(owner_.get())), c.kind);
  }
}

TEST_F(CrossLibraryTypesTest, TheProgramCastsAComponentTheModuleCreated) {
  for (int i = 0; i < static_cast<int>(std::size(kComponentCases)); ++i) {
    SCOPED_TRACE(kComponentCases[i].name);
    TComponent* component = create_(i, owner_.get());
    EXPECT_STREQ(KindOf(component), kComponentCases[i].kind);
    EXPECT_EQ(component->Owner(), owner_.get());
  }
}

}  // namespace
