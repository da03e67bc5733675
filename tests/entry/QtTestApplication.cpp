// The QApplication of a test program, as a host has one: made before the first test and
// gone before exit, while Qt's own globals still exist.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class QtTestApplication : public testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

 private:
  // QApplication keeps these: they outlive it.
  inline static int argc_ = 1;
  inline static char name_[] = "test";
  inline static char* argv_[] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const kApplication =
    testing::AddGlobalTestEnvironment(new QtTestApplication);

}  // namespace
