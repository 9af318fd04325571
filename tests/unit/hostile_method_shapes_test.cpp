// Methods shaped against the translator's analyses (hostile_method_shapes.h)
// are loaded, verified and translated into device code, at a small size and
// at one sixteen times larger: the large one must cost no more than a few
// times sixteen the small one, so an analysis that turns quadratic in the
// method's size fails here whatever the machine's speed.
#include <gtest/gtest.h>

#include <map>

#include "compiler/codestore/code_arena.h"
#include "compiler/codestore/plain_code_store.h"
#include "compiler/pipeline/class_pipeline.h"
#include "compiler/translate/method_translator.h"
#include "tests/unit/class_space_fixture.h"
#include "tests/unit/cost_growth.h"
#include "tests/unit/hostile_method_shapes.h"

namespace vylo {
namespace {

namespace hostile = testing::hostile;
using Bytes = hostile::Bytes;

void nowhere() {}

// Every kernel entry and variable at one address: the code is written and
// counted, never run.
const KernelSymbols& placeholderSymbols() {
  static KernelSymbols symbols = [] {
    KernelSymbols s;
    static uint32_t variable = 0;
    for (uint32_t& e : s.entries) e = reinterpret_cast<uint32_t>(&nowhere);
    for (uint32_t& v : s.variables) v = reinterpret_cast<uint32_t>(&variable);
    return s;
  }();
  return symbols;
}

class HostileMethodShapes : public testing::ClassSpaceTest {
 protected:
  void SetUp() override {
    loadClassLibrary();
    current = std::make_unique<ClassSpace::Current>(runtimeSpace());
  }
  void TearDown() override { current.reset(); }

  // Loads, verifies and translates h.<name> from `file`; the class must
  // verify and every method translate.
  void compile(const std::string& name, const Bytes& file) {
    ClassRegistry::resetLoaded();
    size_t mark = CodeArena::used();
    ClassPathLoader loader([&](std::string_view n, std::vector<uint8_t>* bytes) {
      if (n != "h." + name) return false;
      *bytes = file;
      return true;
    });
    ClassPathLoader::Result r = loader.load("h." + name);
    ASSERT_FALSE(r.error) << r.error->message;
    LinkStatus verified = ClassPipeline::verify(r.cls);
    ASSERT_FALSE(verified) << verified->message;
    PlainCodeStore store(placeholderSymbols());
    ArmEmitter emitter(store);
    MethodTranslator translator(emitter);
    emitter.reset();
    EXPECT_TRUE(translator.compileClass(r.cls));
    translator.finishRun();
    EXPECT_EQ(translator.failures(), 0) << (translator.lastError() ? translator.lastError()->message : "");
    CodeArena::release(mark);
  }

  // The shape made at both sizes first, so that only the compilation is timed.
  void expectNearLinear(const std::string& what, int small, int large, Bytes (*make)(const std::string&, int)) {
    std::map<int, Bytes> files{{small, make("S", small)}, {large, make("S", large)}};
    testing::expectNearLinearGrowth(what, small, large, [&](int size) { compile("S", files[size]); });
  }

  std::unique_ptr<ClassSpace::Current> current;
};

TEST_F(HostileMethodShapes, BranchChain) {
  expectNearLinear("if (a == i) s++; (branches)", 375, 6000, hostile::branchChain);
}

TEST_F(HostileMethodShapes, ElseChainIntoOneLabel) {
  expectNearLinear("if/else chain, one join (cases)", 250, 4000, hostile::elseChain);
}

TEST_F(HostileMethodShapes, SwitchLoop) {
  expectNearLinear("state machine switch in a loop (cases)", 250, 4000, hostile::switchLoop);
}

TEST_F(HostileMethodShapes, BlocksAgainstTheirOrder) {
  expectNearLinear("blocks run backwards through the code (blocks)", 500, 8000, hostile::reversedChain);
}

TEST_F(HostileMethodShapes, CountedLoops) {
  expectNearLinear("counted loops one after another (loops)", 200, 3200, hostile::countedLoops);
}

TEST_F(HostileMethodShapes, HandlerRanges) {
  expectNearLinear("handlers over 60 KB of code (handlers)", 64, 1024,
                   [](const std::string& name, int handlers) { return hostile::handlerRanges(name, 60 * handlers, handlers); });
}

TEST_F(HostileMethodShapes, DeepOperandStack) {
  expectNearLinear("operand stack (words)", 1250, 20000, hostile::deepStack);
}

TEST_F(HostileMethodShapes, ManyLocals) {
  expectNearLinear("int locals (locals)", 375, 6000, hostile::manyLocals);
}

}  // namespace
}  // namespace vylo
