// The heap: placement, pinning, the reserve of out-of-memory handling,
// truncation, multi-arrays, the cleanup list and the deep copy.
#include "vm/heap.h"

#include "tests/unit/heap_test_access.h"
#include "tests/unit/kernel_fixture.h"
#include "vm/backtrace.h"
#include "vm/java_call.h"
#include "vm/java_string.h"
#include "vm/mem_ops.h"
#include "vm/stack_limit.h"

extern "C" {
void vylo_new_object();
void vylo_new_array();
}

namespace vylo {

namespace testing {
namespace {

class HeapTest : public KernelTest {
 protected:
  ArrayObject* intArray(int32_t n) { return Heap::newArrayOrNull(n, KnownClass::IntArray); }
  uint32_t address(const void* p) { return reinterpret_cast<uint32_t>(p); }
};

TEST_F(HeapTest, ObjectsTakeWholeGranulesOneAfterAnother) {
  ArrayObject* empty = intArray(0);
  ArrayObject* four = intArray(4);  // 32 bytes exactly
  ArrayObject* five = intArray(5);  // 36 bytes: two granules
  ArrayObject* next = intArray(1);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->length, 0);
  EXPECT_EQ(address(empty) % Heap::kGranule, 0u);
  EXPECT_EQ(address(four), address(empty) + 32);
  EXPECT_EQ(address(five), address(four) + 32);
  EXPECT_EQ(address(next), address(five) + 64);
  EXPECT_TRUE(Heap::isAllocationStart(five));
  EXPECT_FALSE(Heap::isAllocationStart(reinterpret_cast<uint8_t*>(five) + 32));
  EXPECT_EQ(arrayData<int32_t>(five)[4], 0);
  EXPECT_EQ(five->header.hashAndFlags, 0u);
}

// Compiled code's entries place objects as the allocator does: small ones
// by the assembly bump of the allocation region, the rest by C++.
TEST_F(HeapTest, CompiledCodeAllocatesInPlaceOfTheAllocator) {
  auto call = [](void (*entry)(), uint32_t a0, uint32_t a1) {
    JavaCall c = {reinterpret_cast<CodeAddress>(entry), {a0, a1, 0, 0}, {0, 0}, nullptr};
    EXPECT_EQ(vylo_call_java(&c), nullptr);
    return reinterpret_cast<uint8_t*>(c.result[0]);
  };
  ClassDescriptor* object = known(KnownClass::Object);
  ClassDescriptor* ints = known(KnownClass::IntArray);
  auto newObject = [&] { return reinterpret_cast<ObjectHeader*>(call(&vylo_new_object, address(object), 0)); };
  auto newInts = [&](int32_t n) {
    return reinterpret_cast<ArrayObject*>(call(&vylo_new_array, static_cast<uint32_t>(n), address(ints)));
  };
  ArrayObject* before = intArray(1);
  uint32_t free = Heap::freeMemory();
  // Each object follows the last in the region, cleared.
  ObjectHeader* o1 = newObject();            // 32 bytes
  ArrayObject* five = newInts(5);            // 64 bytes
  ObjectHeader* o2 = newObject();            // 32 bytes
  ArrayObject* four = newInts(4);            // 32 bytes
  ArrayObject* forty = newInts(40);          // 192 bytes
  EXPECT_EQ(address(o1), address(before) + 32);
  EXPECT_EQ(address(five), address(o1) + 32);
  EXPECT_EQ(address(o2), address(five) + 64);
  EXPECT_EQ(address(four), address(o2) + 32);
  EXPECT_EQ(address(forty), address(four) + 32);
  for (ObjectHeader* o : {o1, o2}) {
    EXPECT_EQ(o->vtable, object->vtable);
    EXPECT_EQ(o->hashAndFlags, 0u);
    EXPECT_EQ(o->lock, 0u);
    EXPECT_TRUE(Heap::isAllocationStart(o));
    for (int w = 3; w < 8; w++) EXPECT_EQ(reinterpret_cast<uint32_t*>(o)[w], 0u) << w;  // the granule's rest
  }
  for (ArrayObject* a : {five, four, forty}) {
    EXPECT_EQ(a->header.vtable, ints->vtable);
    EXPECT_TRUE(Heap::isAllocationStart(a));
    for (int i = 0; i < a->length; i++) EXPECT_EQ(arrayData<int32_t>(a)[i], 0);
  }
  EXPECT_EQ(five->length, 5);
  EXPECT_EQ(arrayData<int32_t>(five)[7], 0) << "the rest of the second granule";
  EXPECT_EQ(four->length, 4);
  EXPECT_EQ(forty->length, 40);
  EXPECT_EQ(Heap::freeMemory(), free - (32 + 64 + 32 + 32 + 192));

  // A pinned allocation goes the C++ road, and only that one.
  Heap::pinNextAllocation();
  ObjectHeader* pinned = newObject();
  ObjectHeader* after = newObject();
  EXPECT_EQ(pinned->hashAndFlags, obj::kPinned);
  EXPECT_GT(address(pinned), address(after));
  EXPECT_EQ(address(after), address(forty) + 192);
  // A throwable takes the same road, then gets its backtrace (the one
  // call site) in an int[] right after it.
  ObjectHeader* thrown = reinterpret_cast<ObjectHeader*>(call(&vylo_new_object, address(known(KnownClass::RuntimeException)), 0));
  EXPECT_EQ(address(thrown), address(after) + 32);
  auto* trace = reinterpret_cast<ArrayObject*>(
      *reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(thrown) + layout::Throwable::backtrace));
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(address(trace), address(thrown) + 32);
  EXPECT_EQ(trace->header.vtable, ints->vtable);
  ASSERT_EQ(trace->length, 1);
  EXPECT_NE(arrayData<uint32_t>(trace)[0], 0u);
  // While a collection marks new objects, they take the C++ road, which marks them.
  Heap::setMarkNewObjects(true);
  ObjectHeader* marked = newObject();
  Heap::setMarkNewObjects(false);
  EXPECT_NE(marked->hashAndFlags & obj::kMark, 0u);
  marked->hashAndFlags &= ~obj::kMark;
  EXPECT_EQ(newObject()->hashAndFlags & obj::kMark, 0u);
  // Negative and long arrays are the C++ road's to refuse.
  JavaCall negative = {reinterpret_cast<CodeAddress>(&vylo_new_array), {static_cast<uint32_t>(-1), address(ints), 0, 0},
                       {0, 0}, nullptr};
  EXPECT_TRUE(is(vylo_call_java(&negative), KnownClass::NegativeArraySizeException));

  uint32_t covered = 0, inUse = 0;
  ASSERT_TRUE(Heap::walk([&](uint32_t, uint32_t bytes, bool isFree) {
    covered += bytes;
    if (!isFree) inUse += bytes;
  }));
  EXPECT_EQ(covered, Heap::totalMemory());
  EXPECT_EQ(inUse, Heap::totalMemory() - Heap::freeMemory());
}

TEST_F(HeapTest, PinnedObjectsComeFromTheTopAndPinningDoesNotCarryOver) {
  Heap::pinNextAllocation();
  ArrayObject* first = intArray(1);
  EXPECT_GT(address(first), Heap::heapHigh() - 256) << "only the preallocated errors lie above";
  uint32_t free = Heap::freeMemory();
  Heap::pinNextAllocation();
  ArrayObject* pinned = intArray(10);
  ArrayObject* normal = intArray(10);
  EXPECT_EQ(pinned->header.hashAndFlags, obj::kPinned);
  EXPECT_EQ(address(pinned) + 64, address(first));
  EXPECT_EQ(normal->header.hashAndFlags, 0u);
  EXPECT_LT(address(normal), address(pinned));
  EXPECT_EQ(Heap::freeMemory(), free - 128);

  EXPECT_FALSE(Heap::setPinAll(true));
  ArrayObject* all1 = intArray(1);
  ArrayObject* all2 = intArray(1);
  EXPECT_TRUE(Heap::setPinAll(false));
  EXPECT_EQ(address(all1), address(pinned) - 32);
  EXPECT_EQ(address(all2), address(all1) - 32);
  EXPECT_EQ(all1->header.hashAndFlags, 0u);  // pin-all leaves the flags alone
}

TEST_F(HeapTest, TheHeapStaysWalkableThroughPinningAndTruncation) {
  Heap::pinNextAllocation();
  intArray(100);
  ArrayObject* chars = Heap::newArrayOrNull(100, KnownClass::CharArray);
  intArray(3);
  Heap::truncateArray(chars, 1);
  uint32_t covered = 0;
  uint32_t inUse = 0;
  ASSERT_TRUE(Heap::walk([&](uint32_t, uint32_t bytes, bool isFree) {
    covered += bytes;
    if (!isFree) inUse += bytes;
  }));
  EXPECT_EQ(covered, Heap::totalMemory());
  EXPECT_EQ(inUse, Heap::totalMemory() - Heap::freeMemory());
}

TEST_F(HeapTest, ArraySizesAreCheckedBeforeAnyAllocation) {
  // (length, shift-class, expected): 0x7fff0000 >> shift throws a new
  // OutOfMemoryError, one fewer is measured against the heap.
  struct Case {
    int32_t length;
    KnownClass cls;
    KnownClass thrown;
  };
  const Case cases[] = {
      {-1, KnownClass::IntArray, KnownClass::NegativeArraySizeException},
      {0x7fff0000 >> 2, KnownClass::IntArray, KnownClass::OutOfMemoryError},
      {(0x7fff0000 >> 2) - 1, KnownClass::IntArray, KnownClass::OutOfMemoryError},
      {0x7fff0000 >> 3, KnownClass::LongArray, KnownClass::OutOfMemoryError},
      {static_cast<int32_t>(kHeapSize), KnownClass::ByteArray, KnownClass::OutOfMemoryError},
  };
  for (const Case& c : cases) {
    ObjectHeader* e = catching([&] { Heap::newArray(c.length, known(c.cls)); });
    EXPECT_TRUE(is(e, c.thrown)) << c.length;
    EXPECT_NE(e, Heap::outOfMemoryError()) << "a size that never fits gets a new error";
    EXPECT_EQ(Heap::newArrayOrNull(c.length, known(c.cls)), nullptr);
  }
  EXPECT_EQ(HeapTestAccess::pinMode(), 0);
}

TEST_F(HeapTest, ExhaustionThrowsThePreallocatedErrorAndReleasesTheReserve) {
  StackLimit::setStack(0x100000);
  uint32_t limit = StackLimit::current();
  int count = 0;
  while (intArray(1000) != nullptr) count++;
  EXPECT_GT(count, 50);
  ObjectHeader* e = catching([&] { Heap::newArray(1000, known(KnownClass::IntArray)); });
  EXPECT_EQ(e, Heap::outOfMemoryError());
  EXPECT_EQ(StackLimit::current(), limit);
  EXPECT_FALSE(StackLimit::reserveOpen());
  Heap::pinNextAllocation();
  EXPECT_EQ(intArray(1000), nullptr);
  EXPECT_EQ(HeapTestAccess::pinMode(), 0) << "a failed pinned request is dropped";
  EXPECT_NE(intArray(1), nullptr) << "small requests still fit";
}

struct CountingCollector : Collector {
  int runs = 0;
  void collect() override { runs++; }
};
struct OtherCollector : Collector {
  void collect() override {}
};

TEST_F(HeapTest, CollectorsRunOnExhaustionAndRegisterOnce) {
  StackLimit::setStack(0x100000);  // a collection opens the thread's stack reserve
  CountingCollector collector;
  CountingCollector compactor;
  Heap::registerCollector(&collector);
  Heap::registerCompactor(&compactor);
  while (intArray(1000) != nullptr) {
  }
  EXPECT_EQ(collector.runs, 1);
  EXPECT_EQ(compactor.runs, 0) << "compaction cannot help: less is free than was asked";

  CountingCollector replacement;
  Heap::registerCollector(&replacement);  // same class: replaced silently
  OtherCollector other;
  ObjectHeader* e = catching([&] { Heap::registerCollector(&other); });
  ASSERT_TRUE(is(e, KnownClass::RuntimeException));
  auto* message = *reinterpret_cast<StringObject**>(reinterpret_cast<uint8_t*>(e) + layout::Throwable::message);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->count, 28);  // "Collector already registered"
  EXPECT_EQ(stringChars(message)[0], 'C');
}

TEST_F(HeapTest, GcCollectsUnlessEnoughIsFree) {
  CountingCollector collector;
  CountingCollector compactor;
  Heap::registerCollector(&collector);
  Heap::registerCompactor(&compactor);
  while (static_cast<uint64_t>(Heap::freeMemory()) * 100 / Heap::totalMemory() > 40) intArray(1000);
  Heap::gc(30);  // 40 % free is more than 30 %: nothing
  EXPECT_EQ(collector.runs, 0);
  Heap::gc(45);
  EXPECT_EQ(collector.runs, 1);
  Heap::gc(100);  // always
  EXPECT_EQ(collector.runs, 2);
  EXPECT_EQ(compactor.runs, 2);
}

TEST_F(HeapTest, GcPercentageHoldsForHeapsBeyondTwentyMegabytes) {
  // free * 100 no longer fits an int from 21.5 MB free.
  Heap::releaseChunks();
  ASSERT_TRUE(startTestHeap(24u << 20));
  CountingCollector collector;
  Heap::registerCollector(&collector);
  Heap::gc(30);
  EXPECT_EQ(collector.runs, 0);
}

TEST_F(HeapTest, TruncationLeavesAWalkableDeadTail) {
  ArrayObject* chars = Heap::newArrayOrNull(100, KnownClass::CharArray);  // 216 -> 224 bytes
  ArrayObject* after = intArray(1);
  ASSERT_EQ(Heap::truncateArray(chars, 10), chars);
  EXPECT_EQ(chars->length, 10);
  auto* tail = reinterpret_cast<ArrayObject*>(reinterpret_cast<uint8_t*>(chars) + 64);
  EXPECT_EQ(tail->header.vtable, chars->header.vtable);
  EXPECT_EQ(tail->length, 72);  // (224 - 64 - 16) / 2
  EXPECT_TRUE(Heap::isAllocationStart(tail));
  EXPECT_EQ(reinterpret_cast<uint8_t*>(tail) + 160, reinterpret_cast<uint8_t*>(after));

  ArrayObject* same = Heap::newArrayOrNull(9, KnownClass::CharArray);  // 34 -> 64 bytes
  Heap::truncateArray(same, 8);                                          // 32 bytes: one granule
  Heap::truncateArray(same, 7);                                          // still 32
  EXPECT_EQ(same->length, 7);
  EXPECT_EQ(Heap::truncateArray(nullptr, 3), nullptr);
}

TEST_F(HeapTest, GrowingByTruncationIsACallerError) {
  ArrayObject* a = intArray(4);
  EXPECT_DEATH(Heap::truncateArray(a, 5), "newLength <= a->length");
}

TEST_F(HeapTest, MultiArraysAreFreshArraysOfTheTemplatesShape) {
  ClassDescriptor* intArrayClass = known(KnownClass::IntArray);
  ClassDescriptor* ints2 = classes.arrayOf(intArrayClass, 2, true, "[[I");
  ClassDescriptor* ints3 = classes.arrayOf(ints2, 2, true, "[[[I");
  ArrayObject* shape = nullptr;
  ArrayObject* cube = nullptr;
  ObjectHeader* e = catching([&] {
    ArrayObject* row = Heap::newArray(4, intArrayClass);
    shape = Heap::newMultiArray(3, row, ints2);  // int[3][4]
    cube = Heap::newMultiArray(2, shape, ints3);  // int[2][3][4]
  });
  ASSERT_EQ(e, nullptr);
  auto planes = arrayData<ArrayObject*>(cube);
  EXPECT_EQ(planes[0], shape);
  ASSERT_NE(planes[1], shape);
  EXPECT_EQ(planes[1]->header.vtable, ints2->vtable);
  EXPECT_EQ(planes[1]->length, 3);
  for (int i = 0; i < 3; i++) {
    ArrayObject* row = arrayData<ArrayObject*>(planes[1])[i];
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->length, 4);
    EXPECT_NE(row, arrayData<ArrayObject*>(shape)[i]);
  }
}

TEST_F(HeapTest, AbstractClassesAndCleanupClasses) {
  ClassDescriptor* object = known(KnownClass::Object);
  ClassDescriptor* abstract = classes.define("p.Abstract", object, 12, {}, cls::kAbstract);
  EXPECT_TRUE(is(catching([&] { Heap::newObject(abstract); }), KnownClass::Error));

  ClassDescriptor* resource = classes.define("p.Resource", object, 20, {}, cls::kCleanup);
  ClassDescriptor* file = classes.define("p.File", resource, 28);
  ObjectHeader* first = nullptr;
  ObjectHeader* second = nullptr;
  ASSERT_EQ(catching([&] {
              first = Heap::newObject(resource);
              second = Heap::newObject(file);
            }),
            nullptr);
  EXPECT_EQ(Heap::cleanupLinkOffset(second), 16);  // the last word of p.Resource
  EXPECT_EQ(Heap::cleanupListHead(), second);
  EXPECT_EQ(Heap::nextCleanup(second), first);
  EXPECT_EQ(Heap::nextCleanup(first), nullptr);
}

TEST_F(HeapTest, DeepCopyCopiesEachReferenceAndStopsOnCycles) {
  ClassDescriptor* object = known(KnownClass::Object);
  ClassDescriptor* node = classes.define("p.Node", object, 24, {12, 16});  // next, label; int at 20
  ObjectHeader* copy = nullptr;
  ObjectHeader* a = nullptr;
  ObjectHeader* e = catching([&] {
    a = Heap::newObject(node);
    ObjectHeader* b = Heap::newObject(node);
    auto* label = JavaString::fromAsciiOrNull("hi");
    auto field = [](ObjectHeader* o, int offset) -> uint32_t& {
      return *reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(o) + offset);
    };
    field(a, 12) = reinterpret_cast<uint32_t>(b);
    field(a, 16) = reinterpret_cast<uint32_t>(label);
    field(b, 16) = reinterpret_cast<uint32_t>(label);
    field(a, 20) = 77;
    copy = Heap::deepCopy(a);
  });
  ASSERT_EQ(e, nullptr);
  auto word = [](ObjectHeader* o, int offset) {
    return *reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(o) + offset);
  };
  ASSERT_NE(copy, a);
  EXPECT_EQ(word(copy, 20), 77u);
  auto* copyB = reinterpret_cast<ObjectHeader*>(word(copy, 12));
  EXPECT_NE(copyB, reinterpret_cast<ObjectHeader*>(word(a, 12)));
  auto* label1 = reinterpret_cast<StringObject*>(word(copy, 16));
  auto* label2 = reinterpret_cast<StringObject*>(word(copyB, 16));
  EXPECT_NE(label1, label2) << "shared sub-objects are copied per reference";
  EXPECT_EQ(label1->count, 2);
  EXPECT_EQ(stringChars(label2)[1], 'i');

  // a -> a: a cycle fails cleanly instead of recursing without end.
  *reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(a) + 12) = a;
  uint32_t* top = NativeCalls::top();
  EXPECT_TRUE(is(catching([&] { Heap::deepCopy(a); }), KnownClass::OutOfMemoryError));
  EXPECT_EQ(NativeCalls::top(), top);
}

TEST(MemOps, CopiesInTheStatedOrderAndZeroFills) {
  uint8_t bytes[40];
  for (int i = 0; i < 40; i++) bytes[i] = static_cast<uint8_t>(i);
  MemOps::copyForward(bytes + 1, bytes + 20, 7);  // source first
  EXPECT_EQ(bytes[20], 1);
  EXPECT_EQ(bytes[26], 7);
  MemOps::copyBackward(bytes, bytes + 3, 10);  // overlapping, destination above
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[12], 9);
  alignas(4) uint32_t words[4] = {1, 2, 3, 4};
  MemOps::zeroFill(words, 12);
  EXPECT_EQ(words[2], 0u);
  EXPECT_EQ(words[3], 4u);
}

}  // namespace
}  // namespace testing
}  // namespace vylo
