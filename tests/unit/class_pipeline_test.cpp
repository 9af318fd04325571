// The class pipeline: a class is loaded (defined and prepared), verified
// and then translated; translation is refused to a class that was not verified.
#include "compiler/pipeline/class_pipeline.h"

#include <gtest/gtest.h>

#include "classes/class_info.h"
#include "tests/unit/class_space_fixture.h"

namespace vylo {
namespace {

// Drives one class through ClassPipeline's load, verify and translate steps and checks the flags
// after the first two. The pipeline reads fixture class files from disk, and Recorder takes the
// compiler's place, keeping each descriptor handed to it. The library must be loaded and a
// run-time space made current before load is called.
class ClassPipelineTest : public testing::ClassSpaceTest {
 protected:
  struct Recorder : ClassPipeline::Compiler {
    std::vector<ClassDescriptor*> compiled;
    // std::nullopt means no error, so a translate that reaches this method has nothing to report
    // from it.
    LinkStatus compileClass(ClassDescriptor* cls) override {
      compiled.push_back(cls);
      return std::nullopt;
    }
  };
  ClassPipeline pipeline{[](std::string_view name, std::vector<uint8_t>* bytes) {
    return testing::readClassFile(VYLO_TEST_CLASSES_DIR, name, bytes);
  }};
  Recorder recorder;
};

TEST_F(ClassPipelineTest, AClassIsLoadedVerifiedThenTranslated) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  ClassPathLoader::Result r = pipeline.load("fixtures.translate.Config");
  ASSERT_FALSE(r.error) << r.error->message;
  EXPECT_NE(r.cls->flags & cls::kPrepared, 0u);
  EXPECT_EQ(r.cls->flags & cls::kVerified, 0u);
  ASSERT_FALSE(pipeline.verify(r.cls));
  EXPECT_NE(r.cls->flags & cls::kVerified, 0u);
  bool calls = false;
  // The flags of all methods are joined with |=, so a single method marked kInvokes is enough.
  for (const MethodInfo& m : ClassInfo::of(r.cls)->methods) calls |= m.is(methodflag::kInvokes);
  EXPECT_TRUE(calls);  // what translation reads, recorded by verification
  EXPECT_FALSE(pipeline.translate(r.cls, recorder));
  EXPECT_EQ(recorder.compiled, std::vector<ClassDescriptor*>{r.cls});
}

TEST_F(ClassPipelineTest, AClassNotVerifiedIsNeverTranslated) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  ClassPathLoader::Result r = pipeline.load("fixtures.translate.Config");
  ASSERT_FALSE(r.error);
  // EXPECT_DEATH runs the call in a child process and matches its error output against the
  // pattern, so the abort does not end the test run.
  EXPECT_DEATH(pipeline.translate(r.cls, recorder), "ASSERTION FAILED in .*class_pipeline.cpp.*kVerified");
  EXPECT_TRUE(recorder.compiled.empty());
}

}  // namespace
}  // namespace vylo
