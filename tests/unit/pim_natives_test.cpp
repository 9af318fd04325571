// The PIM list natives over a VM started on this binary's ROM image: one
// back-end list per (name, mode) at a time, a second opening waiting for the
// first one's close, failures releasing their key, the store's connection.
#include <gtest/gtest.h>

#include "classes/class_registry.h"
#include "generated/rom_layout.h"
#include "host_home.h"
#include "native/pim/pim_list.h"
#include "tests/unit/kernel_fixture.h"
#include "classes/utf8.h"
#include "vm/async_call.h"
#include "vm/native_call_state.h"
#include "vm/upcalls.h"
#include "vm/vm_start.h"

extern "C" {
vylo::StringObject* vylo_native_PIMListImpl_nativeOpen(vylo::ObjectHeader* self);
void vylo_native_PIMListImpl_nativeClose(vylo::ObjectHeader* self);
void vylo_native_PIMListImpl_release(vylo::ObjectHeader* self);
}

namespace vylo {
namespace {

using testing::thrownBy;
namespace fields = romlayout::PIMListImpl;

std::vector<AsyncCallRecord*> completed;
void noteCompletion(AsyncCallRecord* r) { completed.push_back(r); }

class PimNativesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VM::start(0, nullptr), 0);
    completed.clear();
    for (AsyncCallRecord& r : calls) r.words[async_word::kCompletion] = reinterpret_cast<uint32_t>(&noteCompletion);
  }
  void TearDown() override {
    AsyncCalls::setCurrent(nullptr);
    VM::shutdown();
  }

  // A list object as the opening sees it, its constructor not run (so off the cleanup list).
  ObjectHeader* list(const char* kind, int32_t type, int32_t mode, const char* name) {
    ObjectHeader* o = Heap::newObjectOrNull(ClassRegistry::findByName(kind, true));
    EXPECT_NE(o, nullptr);
    at<int32_t>(o, fields::field_type) = type;
    at<int32_t>(o, fields::field_mode) = mode;
    if (name != nullptr) at<StringObject*>(o, fields::field_name) = Vylo_NewStringUTFOrNull(name);
    return o;
  }
  template <typename T>
  static T& at(ObjectHeader* o, int offset) {
    return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(o) + offset);
  }

  // Opens on behalf of one of the calls: the name answered, "(waits)" or the exception's class.
  std::string open(int call, ObjectHeader* self) {
    AsyncCalls::setCurrent(&calls[call]);
    calls[call].words[async_word::kState] = async_state::kRunning;
    StringObject* answer = nullptr;
    ObjectHeader* thrown = thrownBy([&] { answer = vylo_native_PIMListImpl_nativeOpen(self); });
    AsyncCalls::setCurrent(nullptr);
    if (thrown != nullptr) {
      auto* name = reinterpret_cast<const StringObject*>(thrown->vtable->klass->name);
      std::string text;
      Utf8::append(text, stringChars(name), name->count);
      return text;
    }
    if (answer == nullptr) return calls[call].words[async_word::kState] == async_state::kWaiting ? "(waits)" : "?";
    std::string text;
    Utf8::append(text, stringChars(answer), answer->count);
    return text;
  }

  testing::ScratchHome home;
  AsyncCallRecord calls[4]{};
};

TEST_F(PimNativesTest, ASecondOpeningOfAKeyWaitsForTheFirstOnesClose) {
  uint32_t* top = NativeCalls::top();
  ObjectHeader* first = list("com.vylo.pim.ContactListImpl", 1, 1, nullptr);
  NativeCalls::pushRoot(&first);
  ObjectHeader* second = list("com.vylo.pim.ContactListImpl", 1, 1, nullptr);
  NativeCalls::pushRoot(&second);
  ObjectHeader* otherMode = list("com.vylo.pim.ContactListImpl", 1, 3, nullptr);
  NativeCalls::pushRoot(&otherMode);

  EXPECT_EQ(open(0, first), "Contacts");
  EXPECT_NE(pim::connectedStore(), nullptr);
  EXPECT_EQ(open(1, second), "(waits)");
  EXPECT_EQ(open(2, otherMode), "Contacts");  // the mode is part of the key
  EXPECT_TRUE(completed.empty());

  // The collector's cleanup of the first list releases its key.
  vylo_native_PIMListImpl_release(first);
  EXPECT_EQ(at<uint8_t>(first, fields::field_nativelyOpen), 0);
  ASSERT_EQ(completed, std::vector<AsyncCallRecord*>{&calls[1]});
  EXPECT_EQ(open(1, second), "Contacts");
  EXPECT_EQ(at<uint8_t>(second, fields::field_nativelyOpen), 1);

  vylo_native_PIMListImpl_nativeClose(second);
  vylo_native_PIMListImpl_nativeClose(second);  // closed already: nothing happens
  EXPECT_NE(pim::connectedStore(), nullptr);
  vylo_native_PIMListImpl_nativeClose(otherMode);
  EXPECT_EQ(pim::connectedStore(), nullptr);  // the last use logged off
  NativeCalls::restoreTop(top);
}

TEST_F(PimNativesTest, AFailedOpeningReleasesItsKey) {
  uint32_t* top = NativeCalls::top();
  ObjectHeader* wrongName = list("com.vylo.pim.ContactListImpl", 1, 1, "Events");
  NativeCalls::pushRoot(&wrongName);
  ObjectHeader* again = list("com.vylo.pim.ContactListImpl", 1, 1, "Events");
  NativeCalls::pushRoot(&again);
  EXPECT_EQ(open(0, wrongName), "javax.microedition.pim.PIMException");
  EXPECT_EQ(open(1, again), "javax.microedition.pim.PIMException");  // fails too, and does not wait
  EXPECT_EQ(pim::connectedStore(), nullptr);
  NativeCalls::restoreTop(top);
}

}  // namespace
}  // namespace vylo
