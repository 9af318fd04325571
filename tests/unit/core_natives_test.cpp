// Natives of the boot classes, called as compiled code calls them (after a
// register save), over a VM started on the ROM image of this binary.
#include <gtest/gtest.h>

#include <string>

#include "host/host_clock.h"
#include "host/host_properties.h"
#include "classes/class_space.h"
#include "vm/java_call.h"
#include "tests/unit/kernel_fixture.h"
#include "vm/java_string.h"
#include "vm/vm_start.h"

extern "C" {
// C linkage carries no parameter types into the symbol, so the linker accepts a declaration here
// that disagrees with its definition. Change these signatures together with the natives they name.
void vylo_native_System_arraycopy(vylo::ObjectHeader*, int32_t, vylo::ObjectHeader*, int32_t, int32_t);
vylo::ClassDescriptor* vylo_native_Class_findLinked(vylo::StringObject*);
vylo::StringObject* vylo_native_VM_getRomProperty(vylo::StringObject*);
vylo::StringObject* OPL_os_getSystemProperty(vylo::StringObject*);
int32_t vylo_native_System_identityHashCode(vylo::ObjectHeader*);
uint32_t vylo_native_String_at(vylo::StringObject*, int32_t);
void vylo_native_String_copyChars(vylo::StringObject*, int32_t, vylo::ArrayObject*, int32_t, int32_t);
int64_t vylo_native_System_currentTimeMillis();
int32_t vylo_native_Integer_writeDecimal(int32_t, vylo::ArrayObject*, int32_t);
}

namespace vylo {
namespace {

using testing::thrownBy;

// Each test gets a VM of its own, started before the body and shut down after it. The helpers turn
// Java strings, arrays and exceptions into std::string, so that a failed comparison prints
// readable text.
class CoreNativesTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes the test framework skip the body, so no test runs on a VM that
  // did not start. TearDown is still called.
  void SetUp() override { ASSERT_EQ(VM::start(0, nullptr), 0); }
  void TearDown() override {
    // Empties the host's property store, so that a key one test sets cannot answer a lookup in the
    // next.
    host::clearPropertiesForTests();
    VM::shutdown();
  }

  static StringObject* str(const char* text) { return JavaString::fromAsciiOrNull(text); }
  // Null reads as "", the same as an empty String, so a test that must tell them apart compares
  // the pointer itself. Each 16-bit character is cut to a char, which keeps only ASCII text
  // intact.
  static std::string text(const StringObject* s) {
    std::string out;
    for (int32_t i = 0; s != nullptr && i < s->count; i++) out.push_back(static_cast<char>(stringChars(s)[i]));
    return out;
  }
  static ArrayObject* ints(std::initializer_list<int32_t> values) {
    ArrayObject* a = Heap::newArrayOrNull(static_cast<int32_t>(values.size()), KnownClass::IntArray);
    int32_t i = 0;
    for (int32_t v : values) arrayData<int32_t>(a)[i++] = v;
    return a;
  }
  static std::string intsText(const ArrayObject* a) {
    std::string out;
    for (int32_t i = 0; i < a->length; i++) out += (i ? "," : "") + std::to_string(arrayData<int32_t>(a)[i]);
    return out;
  }
  // The simple name of the exception f threw, "" when none.
  template <typename F>
  static std::string thrownName(F&& f) {
    // thrownBy runs f and hands back the exception object, or null when f returned normally.
    ObjectHeader* e = thrownBy(std::forward<F>(f));
    if (e == nullptr) return "";
    std::string name = text(reinterpret_cast<const StringObject*>(e->vtable->klass->name));
    // Without a dot rfind gives npos, and npos + 1 wraps to 0, so a name with no package comes
    // back whole; "java.lang.NullPointerException" gives "NullPointerException".
    return name.substr(name.rfind('.') + 1);
  }
};

// The first two cases overlap in opposite directions. Moving 1,2,3 up by one must give 1,1,2,3,5,
// where a plain ascending loop would give 1,1,1,1,5; moving 2,3,4 down would fail in the same way
// with a descending loop.
TEST_F(CoreNativesTest, ArraycopyMovesOverlappingRangesAndChecksBounds) {
  struct Case {
    int32_t srcPos, dstPos, length;
    const char* expected;  // the array after, or the exception
  } cases[] = {
      {0, 1, 3, "1,1,2,3,5"},  {1, 0, 3, "2,3,4,4,5"},  {0, 0, 0, "1,2,3,4,5"},
      {4, 0, 1, "5,2,3,4,5"},  {0, 0, 6, "ArrayIndexOutOfBoundsException"},
      {-1, 0, 1, "ArrayIndexOutOfBoundsException"}, {0, 0, -1, "ArrayIndexOutOfBoundsException"},
      {3, 3, 3, "ArrayIndexOutOfBoundsException"},
  };
  for (const Case& c : cases) {
    // A fresh array for every case, since the copy changes it and each expected text starts from
    // 1,2,3,4,5.
    ArrayObject* a = ints({1, 2, 3, 4, 5});
    std::string thrown = thrownName([&] { vylo_native_System_arraycopy(&a->header, c.srcPos, &a->header, c.dstPos, c.length); });
    EXPECT_EQ(thrown.empty() ? intsText(a) : thrown, c.expected) << c.srcPos << " " << c.dstPos << " " << c.length;
  }
}

// The text goes in from start on and the index after it comes back; a range
// it does not fit, at either end, changes nothing.
TEST_F(CoreNativesTest, WriteDecimalFillsItsRangeOrNothing) {
  // Every case that fits ends exactly at index 7, the array's length: -4096 takes five characters
  // from 2. 123 at 5 would need index 7 and is refused, as is 7 at 7, where no room is left.
  struct Case {
    int32_t value, start;
    const char* expected;  // the seven characters after
  } cases[] = {
      {-2147483648, 0, "......."}, {-4096, 2, "..-4096"}, {0, 6, "......0"}, {99, 5, ".....99"},
      {100, 4, "....100"},          {7, 7, "......."},    {12, -1, "......."}, {123, 5, "......."},
  };
  for (const Case& c : cases) {
    ArrayObject* a = Heap::newArrayOrNull(7, KnownClass::CharArray);
    for (int32_t i = 0; i < 7; i++) arrayData<uint16_t>(a)[i] = '.';
    int32_t end = vylo_native_Integer_writeDecimal(c.value, a, c.start);
    std::string chars(arrayData<uint16_t>(a), arrayData<uint16_t>(a) + 7);
    EXPECT_EQ(chars, c.expected) << c.value << " at " << c.start;
    // A refused write returns its start unchanged, which is how a caller tells it from a success;
    // no exception is involved.
    EXPECT_EQ(end, chars == "......." ? c.start : 7) << c.value;
  }
  // A null array counts as a range that does not fit: the start comes back and nothing is thrown.
  EXPECT_EQ(vylo_native_Integer_writeDecimal(5, nullptr, 3), 3);
}

TEST_F(CoreNativesTest, ArraycopyChecksKindsAndElementTypes) {
  ArrayObject* numbers = ints({1, 2});
  ArrayObject* chars = Heap::newArrayOrNull(2, KnownClass::CharArray);
  ArrayObject* objects = Heap::newArrayOrNull(3, KnownClass::ObjectArray);
  ArrayObject* strings = Heap::newArrayOrNull(3, KnownClass::StringArray);
  StringObject* word = str("word");
  arrayData<ObjectHeader*>(objects)[0] = &word->header;
  arrayData<ObjectHeader*>(objects)[1] = &numbers->header;  // not a String
  // The length is 0 here, so the null check may not be skipped for an empty copy.
  EXPECT_EQ(thrownName([&] { vylo_native_System_arraycopy(nullptr, 0, &numbers->header, 0, 0); }), "NullPointerException");
  EXPECT_EQ(thrownName([&] { vylo_native_System_arraycopy(&numbers->header, 0, &chars->header, 0, 1); }), "ArrayStoreException");
  EXPECT_EQ(thrownName([&] { vylo_native_System_arraycopy(&word->header, 0, &numbers->header, 0, 1); }), "ArrayStoreException");
  EXPECT_EQ(thrownName([&] { vylo_native_System_arraycopy(&numbers->header, 0, &objects->header, 0, 1); }), "ArrayStoreException");
  // Element by element: the String goes over, the int[] stops the copy.
  EXPECT_EQ(thrownName([&] { vylo_native_System_arraycopy(&objects->header, 0, &strings->header, 0, 3); }), "ArrayStoreException");
  // What was stored before the failing element stays: slot 0 holds the word, and slot 1, where the
  // int[] would have gone, is still null.
  EXPECT_EQ(arrayData<ObjectHeader*>(strings)[0], &word->header);
  EXPECT_EQ(arrayData<ObjectHeader*>(strings)[1], nullptr);
  // Strings always fit an Object[].
  EXPECT_EQ(thrownName([&] { vylo_native_System_arraycopy(&strings->header, 0, &objects->header, 1, 2); }), "");
  // Slot 1 held the int[] until this copy, so finding the word there shows that the store took
  // place.
  EXPECT_EQ(arrayData<ObjectHeader*>(objects)[1], &word->header);
}

TEST_F(CoreNativesTest, FindLinkedAnswersLinkedClassesOnly) {
  ClassDescriptor* found = nullptr;
  EXPECT_EQ(thrownName([&] { found = vylo_native_Class_findLinked(str("java.lang.String")); }), "");
  EXPECT_EQ(found, KnownClasses::get(KnownClass::String));
  EXPECT_EQ(vylo_native_Class_findLinked(str("no.such.Class")), nullptr);
  // The class for int exists as a descriptor, but it is not to be found by its name.
  EXPECT_EQ(vylo_native_Class_findLinked(str("int")), nullptr);
  EXPECT_EQ(thrownName([&] { vylo_native_Class_findLinked(nullptr); }), "NullPointerException");
}

// Primitive-type classes, which Java code of the served platform cannot
// name, through java.lang.Class.isAssignableFrom: each matches only itself,
// not even java.lang.Object, and as array elements likewise.
TEST_F(CoreNativesTest, PrimitiveClassesAreAssignableOnlyFromThemselves) {
  ClassDescriptor* classClass = KnownClasses::get(KnownClass::Class);
  CodeAddress code = 0;
  // The method is reached through its class's method table, by name alone. An overload of the same
  // name would make the last match win.
  for (int i = 0; i < classClass->methodCount; i++) {
    const MethodRecord& r = classClass->methods()[i];
    if (ClassSpace::methodNameOf(r.nameId) == "isAssignableFrom") code = r.code;
  }
  ASSERT_NE(code, 0u);
  ClassDescriptor* intArray = KnownClasses::get(KnownClass::IntArray);
  ClassDescriptor* longArray = KnownClasses::get(KnownClass::LongArray);
  ClassDescriptor* objectArray = KnownClasses::get(KnownClass::ObjectArray);
  ClassDescriptor* object = KnownClasses::get(KnownClass::Object);
  // For an array of primitives the superclass field leads to the element's class; the flag check
  // below confirms this for int before the cases rely on it.
  ClassDescriptor* intClass = intArray->superclass;
  ClassDescriptor* longClass = longArray->superclass;
  ASSERT_NE(intClass->flags & cls::kPrimitive, 0u);
  struct Case {
    ClassDescriptor* to;
    ClassDescriptor* from;
    uint32_t expected;
  } cases[] = {
      {intClass, intClass, 1},   {intClass, longClass, 0},   {longClass, intClass, 0},   {object, intClass, 0},
      {intClass, object, 0},     {intArray, intArray, 1},    {intArray, longArray, 0},   {object, intArray, 1},
      {objectArray, intArray, 0}, {intArray, objectArray, 0},
  };
  for (const Case& c : cases) {
    // Starts at 2, which is neither answer, so a call that stores no result fails the comparison.
    uint32_t result = 2;
    // The receiver goes first and the argument second, so this asks to.isAssignableFrom(from).
    EXPECT_EQ(callJava(code, reinterpret_cast<uint32_t>(c.to), reinterpret_cast<uint32_t>(c.from), 0, 0, &result),
              nullptr);
    EXPECT_EQ(result, c.expected) << text(reinterpret_cast<const StringObject*>(c.to->name)) << " from "
                                  << text(reinterpret_cast<const StringObject*>(c.from->name));
  }
}

TEST_F(CoreNativesTest, PropertiesOfTheHostStoreAndTheRomTable) {
  OPL_os_setProperty("com.vylo.test.key", "Host");
  EXPECT_EQ(text(OPL_os_getSystemProperty(str("com.vylo.test.key"))), "Host");
  EXPECT_EQ(OPL_os_getSystemProperty(str("com.vylo.test.other")), nullptr);
  EXPECT_EQ(text(vylo_native_VM_getRomProperty(str("microedition.locale"))), "en-GB");
  EXPECT_EQ(vylo_native_VM_getRomProperty(str("com.vylo.ams.Main.manager")), nullptr);
  EXPECT_EQ(thrownName([&] { vylo_native_VM_getRomProperty(nullptr); }), "NullPointerException");
}

// Every short length takes the straight-line copy, longer ones the library's:
// exactly count characters move, to exactly their place.
TEST_F(CoreNativesTest, CopyCharsMovesExactlyCountCharacters) {
  StringObject* source = str("abcdefghijkl");
  // The source and the target both start at index 1, and even a count of 10 leaves index 11 alone,
  // so a character written too early or too late replaces a dot. A count of 3 gives ".bcd" and
  // eight dots.
  for (int32_t count = 0; count <= 10; count++) {
    ArrayObject* chars = Heap::newArrayOrNull(12, KnownClass::CharArray);
    for (int32_t i = 0; i < 12; i++) arrayData<uint16_t>(chars)[i] = '.';
    vylo_native_String_copyChars(source, 1, chars, 1, count);
    std::string expected = "." + std::string("bcdefghijk").substr(0, count) + std::string(11 - count, '.');
    EXPECT_EQ(std::string(arrayData<uint16_t>(chars), arrayData<uint16_t>(chars) + 12), expected) << count;
  }
  // A buffer appending a String that shares its array: source and target overlap.
  for (int32_t shift : {-2, 2}) {
    // Made anew for each shift, because the copy writes into the String's own array.
    StringObject* shared = str("abcdefghij");
    ArrayObject* chars = shared->value;
    int32_t first = (shared->offset - array::kData) / 2;  // the offset counts bytes from the array's start
    // Copies "cdefg" from index 2 to index 0 or 4 of the same text. For the upward shift an
    // ascending loop would read characters it had already overwritten and leave "abcdcdcdcj".
    vylo_native_String_copyChars(shared, 2, chars, first + 2 + shift, 5);
    std::string text(arrayData<uint16_t>(chars) + first, arrayData<uint16_t>(chars) + first + 10);
    EXPECT_EQ(text, shift < 0 ? "cdefgfghij" : "abcdcdefgj") << shift;
  }
}

TEST_F(CoreNativesTest, StringCharactersOfHeapAndRomStrings) {
  StringObject* rom = vylo_native_VM_getRomProperty(str("file.separator"));
  ASSERT_NE(rom, nullptr);
  EXPECT_EQ(vylo_native_String_at(rom, 0), static_cast<uint32_t>('/'));
  StringObject* heap = str("abcdef");
  ArrayObject* chars = Heap::newArrayOrNull(4, KnownClass::CharArray);
  vylo_native_String_copyChars(heap, 2, chars, 1, 3);
  // A new array is zeroed and the copy starts at index 1, so a 0 here shows that nothing was
  // written before the target position.
  EXPECT_EQ(arrayData<uint16_t>(chars)[0], 0);
  EXPECT_EQ(arrayData<uint16_t>(chars)[1], 'c');
  EXPECT_EQ(arrayData<uint16_t>(chars)[3], 'e');
  EXPECT_EQ(vylo_native_System_identityHashCode(nullptr), 0);
  // Only stability is checked: two calls on one object agree. No particular value is expected.
  EXPECT_EQ(vylo_native_System_identityHashCode(&heap->header), vylo_native_System_identityHashCode(&heap->header));
}

// The host's clock over a tick counter and a system time the test moves.
uint32_t tick;
// At namespace scope because the clock's lambdas capture nothing and must still see what the test
// changes.
int64_t systemTime;

// A plain TEST without the fixture: this native is called with no VM started by the test.
TEST(CoreClock, CurrentTimeMillisFollowsTheHostsSmoothedClock) {
  const host::HostClock::Sources sources = {[] { return tick; }, [] { return systemTime; }};
  tick = 70000;
  systemTime = 1700000000000;
  // Both values are set before this call, so the clock's first sample sees them. It is handed the
  // address of a local, which is why the last line of the test takes the sources away again; the
  // checks between are EXPECTs, which do not return early.
  host::useClockSourcesForTests(&sources);
  EXPECT_EQ(vylo_native_System_currentTimeMillis(), 1700000000000);
  tick += 1200;
  systemTime += 2700;  // the system clock set 1.5 s ahead: Java time goes on with the tick
  // The start plus the tick's 1200 ms; following the system time would have given 1700000002700.
  EXPECT_EQ(vylo_native_System_currentTimeMillis(), 1700000001200);
  host::useClockSourcesForTests(nullptr);
}

}  // namespace
}  // namespace vylo
