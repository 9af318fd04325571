// The test process's class model, current while the tests run. Fixtures
// that load classes make a fresh one of their own.
#include <gtest/gtest.h>

#include "classes/class_model.h"

namespace vylo::testing {
namespace {

class ClassModelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { current_ = std::make_unique<ClassModel::Current>(model_); }
  void TearDown() override { current_.reset(); }

 private:
  ClassModel model_;
  std::unique_ptr<ClassModel::Current> current_;
};

const ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new ClassModelEnvironment);

}  // namespace
}  // namespace vylo::testing
