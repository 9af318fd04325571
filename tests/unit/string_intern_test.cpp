// The intern tables, over a VM started on the ROM
// image of this binary: natives called as compiled code calls them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/utf8.h"
#include "tests/unit/kernel_fixture.h"
#include "vm/java_string.h"
#include "vm/string_intern.h"
#include "vm/vm_start.h"

extern "C" {
// Checks that interning gives equal strings one shared object, be it a ROM constant or a pinned
// copy in the runtime table. The fixture starts a VM for each test and shuts it down afterwards;
// strings are made on its heap, passed to the native function directly, then looked up again
// through Utf8 and StringIntern. Collections run in between to show that interned copies stay
// findable at the same address.
vylo::StringObject* vylo_native_String_intern(vylo::StringObject*);
}

namespace vylo {
namespace {

class StringInternTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VM::start(0, nullptr), 0); }
  void TearDown() override { VM::shutdown(); }

  static StringObject* str(const char* text) { return JavaString::fromAsciiOrNull(text); }
  // The pinned flag shares a header word with the hash, so it has to be masked out.
  static bool pinned(const StringObject* s) { return (s->header.hashAndFlags & obj::kPinned) != 0; }
};

TEST_F(StringInternTest, AHeapStringEqualToAConstantGivesTheRomObject) {
  StringObject* heap = str("true");
  StringObject* interned = vylo_native_String_intern(heap);
  EXPECT_NE(interned, heap);
  EXPECT_TRUE(isRomObject(&interned->header));
  EXPECT_EQ(interned, Utf8::findInterned("true", 0, -1, false));
  // The argument itself is left unmarked; interning answers with another object instead of
  // changing the one it was given.
  EXPECT_EQ(heap->interned, 0);
}

TEST_F(StringInternTest, InterningTwiceGivesOnePinnedCopyThatCollectionsKeep) {
  StringObject* first = str("vylo.interned.text");
  // A lookup before interning finds nothing, so the copy below is made by the native call.
  EXPECT_EQ(StringIntern::lookupInterned(first, false), nullptr);
  StringObject* copy = vylo_native_String_intern(first);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, first);
  EXPECT_TRUE(pinned(copy));
  EXPECT_EQ(copy->interned, 1);
  EXPECT_EQ(copy->value, first->value);  // only the String object is copied
  EXPECT_EQ(vylo_native_String_intern(str("vylo.interned.text")), copy);
  EXPECT_EQ(vylo_native_String_intern(copy), copy);
  // Start 1 and length 18 cut the L and the semicolon off the descriptor, and the last argument
  // lets its slashes match the dots of the interned text.
  EXPECT_EQ(Utf8::findInterned("Lvylo/interned/text;", 1, 18, true), copy);

  // Nothing but the table refers to the copy now; compactions move the rest.
  for (int i = 0; i < 3; i++) Heap::gc(100);
  // The raw pointer to the copy is still usable because the copy is pinned. The unpinned first
  // string may have moved, so it is not touched after the loop; a fresh equal string is used for
  // the lookup.
  EXPECT_EQ(Utf8::findInterned("vylo.interned.text", 0, -1, false), copy);
  EXPECT_EQ(StringIntern::lookupInterned(str("vylo.interned.text"), false), copy);
  std::string text;
  Utf8::append(text, stringChars(copy), static_cast<size_t>(copy->count));
  EXPECT_EQ(text, "vylo.interned.text");
}

TEST_F(StringInternTest, ANewTableForgetsWhatWasInternedBefore) {
  StringObject* old = vylo_native_String_intern(str("before the reset"));
  // Replaces the table while the VM keeps running, so the text interned above must become unknown
  // and get a new copy.
  ASSERT_TRUE(StringIntern::initInternTable());
  EXPECT_EQ(Utf8::findInterned("before the reset", 0, -1, false), nullptr);
  StringObject* again = vylo_native_String_intern(str("before the reset"));
  EXPECT_NE(again, old);
  EXPECT_EQ(Utf8::findInterned("before the reset", 0, -1, false), again);
  // The constants stay.
  EXPECT_TRUE(isRomObject(&vylo_native_String_intern(str("false"))->header));
}

TEST_F(StringInternTest, ManyStringsShareTheBucketsOfTheRuntimeTable) {
  // The collector does not know of this vector. Its pointers survive the collection below because
  // they refer to pinned copies.
  std::vector<StringObject*> interned;
  for (int i = 0; i < 200; i++) interned.push_back(vylo_native_String_intern(str(("key" + std::to_string(i)).c_str())));
  Heap::gc(100);
  for (int i = 0; i < 200; i++) {
    EXPECT_EQ(Utf8::findInterned(("key" + std::to_string(i)).c_str(), 0, -1, false), interned[i]) << i;
  }
}

}  // namespace
}  // namespace vylo
