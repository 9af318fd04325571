// Class initialisation through the compiled-code entry, over hand-written
// static initialisers (test_frames.S, thread_frames.S), on one thread and
// between green threads.
#include "vm/class_init.h"

#include <functional>
#include <string>

#include "tests/unit/thread_fixture.h"
#include "vm/java_string.h"
#include "vm/throw.h"

extern "C" {
// Entered only through ensure(), which passes this address and the class to callJava. A null
// result means the class is usable by the caller; otherwise the result is the exception that came
// out.
void vylo_ensure_initialized();
void test_clinit_a();
void test_clinit_b();
void test_clinit_hooked();
// Element 0 counts the entries, which start at element 1, so the array holds at most 15 runs.
// test_clinit_a logs 1 and test_clinit_b logs 2.
extern uint32_t test_clinit_log[16];  // count, then the initialisers run in order
// While this is set, test_clinit_a logs its run and then throws this object; null lets it end
// normally.
extern vylo::ObjectHeader* test_clinit_exception;
extern uint32_t (*test_clinit_hook)(void*);
}

namespace vylo::testing {
namespace {

// The body of test_clinit_hooked: the exception it answers is thrown.
std::function<ObjectHeader*()>& hookBody() {
  static std::function<ObjectHeader*()> body;
  return body;
}
// The object pointer travels back to the assembly as a 32-bit word, and null becomes 0, meaning no
// exception. A test has to set hookBody() before the class is reached, because calling an empty
// std::function throws std::bad_function_call.
uint32_t runHookBody(void*) { return reinterpret_cast<uint32_t>(hookBody()()); }

class ClassInitTest : public ThreadTest {
 protected:
  void SetUp() override {
    ThreadTest::SetUp();
    // Zeroing the count is enough: log() reads no further than the count, so stale entries behind
    // it stay invisible.
    test_clinit_log[0] = 0;
    test_clinit_exception = nullptr;
    test_clinit_hook = &runHookBody;
  }
  void TearDown() override {
    test_clinit_exception = nullptr;
    // The lambdas capture locals of the test body by reference, so none may stay behind once the
    // test has returned.
    hookBody() = nullptr;
    ThreadTest::TearDown();
  }
  // A class not yet initialised, with a state byte or with the flag form.
  ClassDescriptor* loaded(const char* name, ClassDescriptor* super, void (*clinit)(), bool stateByte) {
    ClassDescriptor* cls = classes.define(name, super, 12);
    // These bits are cleared whatever define() set, so that the first ensure() really has to run
    // the initialiser.
    cls->flags &= ~(cls::kInitialized | cls::kInitBegun | cls::kRom);
    cls->staticInit = reinterpret_cast<CodeAddress>(clinit);
    if (stateByte) {
      // Each byte has its own allocation because initState keeps a raw pointer to it: when a
      // second class makes the vector grow, the unique_ptrs move but the bytes stay where they
      // are.
      states_.push_back(std::make_unique<uint8_t>(ClassInit::kNotInitialized));
      cls->initState = states_.back().get();
    }
    return cls;
  }
  ObjectHeader* ensure(ClassDescriptor* cls) {
    return callJava(reinterpret_cast<CodeAddress>(&vylo_ensure_initialized), reinterpret_cast<uint32_t>(cls));
  }
  // Pointers don't convert to uint32_t, so the braces pick the iterator-pair constructor. A count
  // of 2 yields elements 1 and 2, a count of 0 an empty vector.
  std::vector<uint32_t> log() { return {test_clinit_log + 1, test_clinit_log + 1 + test_clinit_log[0]}; }
  static std::string messageOf(ObjectHeader* e) {
    const auto* s = reinterpret_cast<const StringObject*>(Throw::messageOf(e));
    std::string out;
    // An exception without a message gives an empty string, as the null test comes before count is
    // read. Each character is cut to a char, so only ASCII text compares correctly.
    for (int32_t i = 0; s != nullptr && i < s->count; i++) out.push_back(static_cast<char>(stringChars(s)[i]));
    return out;
  }

  std::vector<std::unique_ptr<uint8_t>> states_;
};

TEST_F(ClassInitTest, RunsOnceSuperclassFirstInBothStateForms) {
  for (bool stateByte : {true, false}) {
    test_clinit_log[0] = 0;
    ClassDescriptor* base = loaded("p.Base", known(KnownClass::Object), &test_clinit_a, stateByte);
    ClassDescriptor* derived = loaded("p.Derived", base, &test_clinit_b, stateByte);
    EXPECT_EQ(ensure(derived), nullptr);
    // The repeat on derived and the call on base must add nothing to the log. The expected {1, 2}
    // therefore shows both the order, base before derived, and that each initialiser ran once.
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
    Throw::messageOf(test_clinit_exception) = &JavaString::fromAsciiOrNull("no config")->header;
    ObjectHeader* first = ensure(cls);
    // Cleared before the class is tried again: an initialiser that wrongly ran a second time would
    // now succeed and ensure() would return null. The NoClassDefFoundError below can thus only
    // come from the remembered failure.
    test_clinit_exception = nullptr;
    EXPECT_TRUE(is(first, KnownClass::Error)) << "anything but an Error becomes a new Error";
    EXPECT_EQ(messageOf(first), "static initializer of p.Broken threw java.lang.RuntimeException: no config");
    EXPECT_TRUE(is(ensure(cls), KnownClass::NoClassDefFoundError));
    EXPECT_TRUE(is(ensure(cls), KnownClass::NoClassDefFoundError));
    EXPECT_FALSE(ClassInit::isInitialized(cls));
    if (stateByte) {
      EXPECT_EQ(*cls->initState, ClassInit::kFailed);
    }
  }
}

TEST_F(ClassInitTest, AnErrorFromTheInitialiserIsRethrownAsItIs) {
  ClassDescriptor* cls = loaded("p.Broken", known(KnownClass::Object), &test_clinit_a, true);
  ObjectHeader* error = Heap::newObjectOrNull(known(KnownClass::NoClassDefFoundError));
  test_clinit_exception = error;
  // Compares the pointers, so a new Error wrapped around the thrown one would fail here.
  EXPECT_EQ(ensure(cls), error);
}

TEST_F(ClassInitTest, AFailedSuperclassFailsTheSubclass) {
  ClassDescriptor* base = loaded("p.Base", known(KnownClass::Object), &test_clinit_a, true);
  ClassDescriptor* derived = loaded("p.Derived", base, &test_clinit_b, true);
  test_clinit_exception = Heap::newObjectOrNull(known(KnownClass::RuntimeException));
  ObjectHeader* error = ensure(derived);
  EXPECT_TRUE(is(error, KnownClass::Error));
  // The exception was made without a message, so the text ends at the class name, with no colon as
  // in "RuntimeException: no config".
  EXPECT_EQ(messageOf(error), "static initializer of p.Base threw java.lang.RuntimeException")
      << "the class whose own initialiser threw";
  test_clinit_exception = nullptr;
  EXPECT_EQ(*base->initState, ClassInit::kFailed);
  EXPECT_EQ(*derived->initState, ClassInit::kFailed);
  EXPECT_EQ(log(), (std::vector<uint32_t>{1})) << "the subclass's own initialiser never ran";
}

// The initialiser sleeps: a second thread reaching the class meanwhile
// waits for it to end, while the initialising thread itself re-enters.
TEST_F(ClassInitTest, ASecondThreadWaitsForAnInitialiserThatSleepsInBothStateForms) {
  for (bool stateByte : {true, false}) {
    std::string log;
    ClassDescriptor* cls = loaded("p.Slow", known(KnownClass::Object), &test_clinit_hooked, stateByte);
    // Runs inside ensure() on whichever thread reaches the class first. The captured locals
    // outlive it, because runAll() returns before the loop round ends.
    hookBody() = [&]() -> ObjectHeader* {
      log += "<";
      // The class is still being initialised by this very thread. Waiting here would mean waiting
      // for itself, so the nested call has to return null at once.
      EXPECT_EQ(ensure(cls), nullptr) << "the initialising thread goes on";
      VMThreads::sleepMicros(30 * 1000);
      log += ">";
      return nullptr;
    };
    startThread([&] {
      EXPECT_EQ(ensure(cls), nullptr);
      log += "a";
    });
    startThread([&] {
      EXPECT_EQ(ensure(cls), nullptr);
      log += "b";
    });
    EXPECT_EQ(runAll(), Scheduler::kRunEnded);
    // A thread that got past ensure() during the sleep would put its letter between the two marks,
    // as in "<b>a".
    EXPECT_EQ(log.substr(0, 2), "<>") << "state byte: " << stateByte << ", log " << log;
    // One run of the body plus one letter from each thread makes four, "<>ab" or "<>ba". A second
    // run of the initialiser would make it six.
    EXPECT_EQ(log.size(), 4u) << log;
    EXPECT_TRUE(ClassInit::isInitialized(cls));
  }
}

// The initialiser fails while another thread waits for it: the initialising
// thread gets the Error, the waiter NoClassDefFoundError.
TEST_F(ClassInitTest, AFailureWakesTheWaitersWithNoClassDefFoundErrorInBothStateForms) {
  for (bool stateByte : {true, false}) {
    ClassDescriptor* cls = loaded("p.Failing", known(KnownClass::Object), &test_clinit_hooked, stateByte);
    hookBody() = [&]() -> ObjectHeader* {
      // The sleep lets the second thread reach the class and wait before the failure happens;
      // without it that thread might only find a class that had already failed.
      VMThreads::sleepMicros(30 * 1000);
      return Heap::newObjectOrNull(known(KnownClass::RuntimeException));
    };
    ObjectHeader* initialiser = nullptr;
    ObjectHeader* waiter = nullptr;
    // The test relies on this thread, started first, being the one that runs the initialiser. Both
    // results are written through references and mean something only after runAll().
    startThread([&] { initialiser = ensure(cls); });
    startThread([&] { waiter = ensure(cls); });
    EXPECT_EQ(runAll(), Scheduler::kRunEnded);
    EXPECT_TRUE(is(initialiser, KnownClass::Error)) << "state byte: " << stateByte;
    EXPECT_TRUE(is(waiter, KnownClass::NoClassDefFoundError)) << "state byte: " << stateByte;
    EXPECT_FALSE(ClassInit::isInitialized(cls));
  }
}

}  // namespace
}  // namespace vylo::testing
