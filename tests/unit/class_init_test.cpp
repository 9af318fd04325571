// Class initialisation through the compiled-code entry, over hand-written
// static initialisers (test_frames.S).
#include "vm/class_init.h"

#include "tests/unit/kernel_fixture.h"

extern "C" {
void vylo_ensure_initialized();
void test_clinit_a();
void test_clinit_b();
extern uint32_t test_clinit_log[16];  // count, then the initialisers run in order
extern vylo::ObjectHeader* test_clinit_exception;
}

namespace vylo::testing {
namespace {

class ClassInitTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    test_clinit_log[0] = 0;
    test_clinit_exception = nullptr;
  }
  void TearDown() override {
    test_clinit_exception = nullptr;
    KernelTest::TearDown();
  }
  // A class not yet initialised, with a state byte or with the flag form.
  ClassDescriptor* loaded(const char* name, ClassDescriptor* super, void (*clinit)(), bool stateByte) {
    ClassDescriptor* cls = classes.define(name, super, 12);
    cls->flags &= ~(cls::kInitialized | cls::kInitBegun | cls::kRom);
    cls->staticInit = reinterpret_cast<CodeAddress>(clinit);
    if (stateByte) {
      states_.push_back(std::make_unique<uint8_t>(ClassInit::kNotInitialized));
      cls->initState = states_.back().get();
    }
    return cls;
  }
  ObjectHeader* ensure(ClassDescriptor* cls) {
    return callJava(reinterpret_cast<CodeAddress>(&vylo_ensure_initialized), reinterpret_cast<uint32_t>(cls));
  }
  std::vector<uint32_t> log() { return {test_clinit_log + 1, test_clinit_log + 1 + test_clinit_log[0]}; }

  std::vector<std::unique_ptr<uint8_t>> states_;
};

TEST_F(ClassInitTest, RunsOnceSuperclassFirstInBothStateForms) {
  for (bool stateByte : {true, false}) {
    test_clinit_log[0] = 0;
    ClassDescriptor* base = loaded("p.Base", known(KnownClass::Object), &test_clinit_a, stateByte);
    ClassDescriptor* derived = loaded("p.Derived", base, &test_clinit_b, stateByte);
    EXPECT_EQ(ensure(derived), nullptr);
    EXPECT_EQ(ensure(derived), nullptr);
    EXPECT_EQ(ensure(base), nullptr);
    EXPECT_EQ(log(), (std::vector<uint32_t>{1, 2})) << "state byte: " << stateByte;
    EXPECT_TRUE(ClassInit::isInitialized(derived));
  }
}

TEST_F(ClassInitTest, AFailedInitialiserIsRememberedInBothStateForms) {
  for (bool stateByte : {true, false}) {
    ClassDescriptor* cls = loaded("p.Broken", known(KnownClass::Object), &test_clinit_a, stateByte);
    test_clinit_exception = Heap::newObjectOrNull(known(KnownClass::RuntimeException));
    ObjectHeader* first = ensure(cls);
    test_clinit_exception = nullptr;
    EXPECT_TRUE(is(first, KnownClass::Error)) << "anything but an Error becomes a new Error";
    EXPECT_TRUE(is(ensure(cls), KnownClass::NoClassDefFoundError));
    EXPECT_TRUE(is(ensure(cls), KnownClass::NoClassDefFoundError));
    EXPECT_FALSE(ClassInit::isInitialized(cls));
    if (stateByte) EXPECT_EQ(*cls->initState, ClassInit::kFailed);
  }
}

TEST_F(ClassInitTest, AnErrorFromTheInitialiserIsRethrownAsItIs) {
  ClassDescriptor* cls = loaded("p.Broken", known(KnownClass::Object), &test_clinit_a, true);
  ObjectHeader* error = Heap::newObjectOrNull(known(KnownClass::NoClassDefFoundError));
  test_clinit_exception = error;
  EXPECT_EQ(ensure(cls), error);
}

TEST_F(ClassInitTest, AFailedSuperclassFailsTheSubclass) {
  ClassDescriptor* base = loaded("p.Base", known(KnownClass::Object), &test_clinit_a, true);
  ClassDescriptor* derived = loaded("p.Derived", base, &test_clinit_b, true);
  test_clinit_exception = Heap::newObjectOrNull(known(KnownClass::RuntimeException));
  EXPECT_TRUE(is(ensure(derived), KnownClass::Error));
  test_clinit_exception = nullptr;
  EXPECT_EQ(*base->initState, ClassInit::kFailed);
  EXPECT_EQ(*derived->initState, ClassInit::kFailed);
  EXPECT_EQ(log(), (std::vector<uint32_t>{1})) << "the subclass's own initialiser never ran";
}

}  // namespace
}  // namespace vylo::testing
