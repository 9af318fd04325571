// The collectors on heaps the tests lay out: what keeps an object alive,
// what moves and what is updated, on which stack the marking runs, and
// what the heap verifier finds.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/unit/thread_fixture.h"
#include "vm/collector_roots.h"
#include "vm/heap_verifier.h"
#include "vm/java_call.h"
#include "vm/mark_compact.h"
#include "vm/mark_sweep.h"
#include "vm/references.h"
#include "vm/upcalls.h"
#include "vm/vm_thread.h"

extern "C" uint32_t test_hold_in_registers(uint32_t masked, uint32_t mask, void (*fn)());
extern "C" void vylo_new_array();

namespace vylo::testing {
namespace {

constexpr uint32_t kMask = 0x5a5a5a5a;
constexpr int kRootSlots = 8;

// Exact roots the tests set: they move with their objects.
ObjectHeader* exactRoots[kRootSlots];
void visitExactRoots(Heap::RootVisitor visit, void* context) {
  for (ObjectHeader*& slot : exactRoots) visit(&slot, context);
}

uint32_t address(const void* p) { return reinterpret_cast<uint32_t>(p); }

void installCollectors() {
  for (ObjectHeader*& slot : exactRoots) slot = nullptr;
  Heap::setRunRoots(&visitExactRoots);
  CollectorRoots::recordHostStack();
  CollectorRoots::setReferenceStatics(0, 0);
  MarkSweepCollector::install();
  MarkCompactCollector::install();
  Heap::setVerifying(true);  // every collection below is verified
}

// Made in a frame of its own, so that only the masked address is left.
__attribute__((noinline)) uint32_t maskedIntArray(int32_t length, int32_t pattern) {
  ArrayObject* a = Heap::newArrayOrNull(length, KnownClass::IntArray);
  for (int32_t i = 0; i < length; i++) arrayData<int32_t>(a)[i] = pattern + i;
  return address(a) ^ kMask;
}

bool holdsPattern(uint32_t at, int32_t length, int32_t pattern) {
  auto* a = reinterpret_cast<ArrayObject*>(at);
  if (!Heap::isAllocationStart(a) || a->length != length) return false;
  for (int32_t i = 0; i < length; i++) {
    if (arrayData<int32_t>(a)[i] != pattern + i) return false;
  }
  return true;
}

class CollectorTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    installCollectors();
  }
  void TearDown() override {
    Heap::setRunRoots(nullptr);
    KernelTest::TearDown();
  }
  uint32_t heapSize() const override { return 12u << 20; }

  ArrayObject* objects(int32_t n) { return Heap::newArrayOrNull(n, KnownClass::ObjectArray); }
  static ObjectHeader*& element(ArrayObject* a, int32_t i) { return arrayData<ObjectHeader*>(a)[i]; }
  static int freeBlocks() {
    int n = 0;
    for (FreeBlock* b = Heap::freeListHead(); b != Heap::freeListEnd(); b = b->next) n++;
    return n;
  }
};

TEST_F(CollectorTest, AStackWordKeepsTheObjectItNamesButNotOneItPointsInto) {
  volatile uint32_t named = maskedIntArray(6, 100) ^ kMask;
  volatile uint32_t inside = (maskedIntArray(6, 200) ^ kMask) + 16;
  uint32_t insideStart = inside - 16;
  Heap::gc(100);
  EXPECT_TRUE(holdsPattern(named, 6, 100)) << "kept in place: the stack word cannot be updated";
  EXPECT_FALSE(Heap::isAllocationStart(reinterpret_cast<void*>(insideStart))) << "an interior pointer keeps nothing";
}

TEST_F(CollectorTest, MarkingRunsInBoundedStackOverLongChainsAndHugeArrays) {
  // A list of 100,000 nodes (Object[2]: value, next) and an array of a
  // million nulls, both reachable only through exact roots.
  ArrayObject* head = nullptr;
  for (int32_t i = 0; i < 100000; i++) {
    exactRoots[0] = &head->header;
    ArrayObject* node = objects(2);
    ASSERT_NE(node, nullptr);
    head = reinterpret_cast<ArrayObject*>(exactRoots[0]);
    element(node, 1) = &head->header;
    head = node;
  }
  exactRoots[0] = &head->header;
  exactRoots[1] = &objects(1000000)->header;
  head = nullptr;

  // Paint the stack below us, collect, and see how far down it was used.
  constexpr uint32_t kPainted = 32 * 1024;
  uint32_t here;
  asm volatile("mov %0, sp" : "=r"(here));
  auto* low = reinterpret_cast<volatile uint32_t*>(here - kPainted);
  for (uint32_t i = 0; i < kPainted / 4 - 64; i++) low[i] = 0xdeadbeef;
  Heap::gc(100);
  uint32_t untouched = 0;
  while (low[untouched] == 0xdeadbeef) untouched++;
  uint32_t used = kPainted - untouched * 4;
  std::printf("stack used by a collection of a 100,000-node list and 1,000,000 nulls: %u bytes\n", used);
  EXPECT_LT(used, 4096u);

  int32_t count = 0;
  for (auto* node = reinterpret_cast<ArrayObject*>(exactRoots[0]); node != nullptr;
       node = reinterpret_cast<ArrayObject*>(element(node, 1))) {
    ASSERT_EQ(node->length, 2) << "every length word restored";
    count++;
  }
  EXPECT_EQ(count, 100000);
  EXPECT_EQ(reinterpret_cast<ArrayObject*>(exactRoots[1])->length, 1000000);
}

// The layouts are made in frames of their own, so that no register or stack
// word of the test fixes what they make; they note addresses masked.
uint32_t maskedBefore = 0;

__attribute__((noinline)) void layOutAroundAPinnedObject() {
  auto objects = [](int32_t n) { return &Heap::newArrayOrNull(n, KnownClass::ObjectArray)->header; };
  objects(50);  // garbage below everything
  exactRoots[0] = objects(3);
  objects(50);
  exactRoots[1] = objects(3);
  exactRoots[1]->hashAndFlags |= obj::kPinned;
  objects(50);
  exactRoots[2] = objects(3);
  maskedBefore = address(exactRoots[0]) ^ kMask;
}

TEST_F(CollectorTest, APinnedObjectInTheMiddleSplitsTheHeapIntoTwoRuns) {
  layOutAroundAPinnedObject();
  uint32_t pinnedAt = address(exactRoots[1]);
  Heap::gc(100);
  EXPECT_LT(address(exactRoots[0]), maskedBefore ^ kMask) << "slid down";
  EXPECT_EQ(address(exactRoots[1]), pinnedAt);
  EXPECT_EQ(address(exactRoots[2]), pinnedAt + 32) << "the run above the pinned object starts right after it";
  ASSERT_GE(freeBlocks(), 2);
  EXPECT_EQ(address(Heap::freeListHead()), address(exactRoots[0]) + 32) << "the gap below the pinned object";
  EXPECT_EQ(address(Heap::freeListHead()->next), pinnedAt + 64) << "the space above the last object";
}

constexpr int32_t kReferrers = 100;
ObjectHeader* statics[1];

// A target with 100 referrers, half below it and half above, garbage
// between all; a static names it too. exactRoots[0] holds the referrers.
__attribute__((noinline)) void layOutReferrers() {
  auto objects = [](int32_t n) { return Heap::newArrayOrNull(n, KnownClass::ObjectArray); };
  exactRoots[0] = &objects(kReferrers)->header;
  auto referrers = [] { return arrayData<ObjectHeader*>(reinterpret_cast<ArrayObject*>(exactRoots[0])); };
  for (int32_t i = 0; i < kReferrers / 2; i++) {
    objects(4);
    referrers()[i] = &objects(1)->header;
  }
  objects(20);
  statics[0] = reinterpret_cast<ObjectHeader*>(maskedIntArray(4, 7) ^ kMask);
  for (int32_t i = kReferrers / 2; i < kReferrers; i++) {
    objects(4);
    referrers()[i] = &objects(1)->header;
  }
  for (int32_t i = 0; i < kReferrers; i++) {
    arrayData<ObjectHeader*>(reinterpret_cast<ArrayObject*>(referrers()[i]))[0] = statics[0];
  }
  maskedBefore = address(statics[0]) ^ kMask;
}

// A weak reference to the target in exactRoots[1], one to an object
// nothing else keeps in exactRoots[2].
__attribute__((noinline)) void layOutWeakReferences(ClassDescriptor* weak) {
  exactRoots[1] = Heap::newObjectOrNull(weak);
  *References::referentSlot(exactRoots[1]) = statics[0];
  References::enlist(exactRoots[1]);
  exactRoots[2] = Heap::newObjectOrNull(weak);
  *References::referentSlot(exactRoots[2]) = reinterpret_cast<ObjectHeader*>(maskedIntArray(4, 9) ^ kMask);
  References::enlist(exactRoots[2]);
}

TEST_F(CollectorTest, EverySlotThatNamesAMovedObjectFollowsIt) {
  CollectorRoots::setReferenceStatics(address(&statics[0]), address(&statics[1]));
  ClassDescriptor* object = known(KnownClass::Object);
  ClassDescriptor* reference = classes.define("java.lang.ref.Reference", object, 20, {12, 16}, cls::kAbstract);
  ClassDescriptor* weak = classes.define("java.lang.ref.WeakReference", reference, 20);
  KnownClasses::set(KnownClass::Reference, reference);
  layOutReferrers();
  layOutWeakReferences(weak);
  // And one object that lies in place, named by a stack word.
  volatile uint32_t onStack = maskedIntArray(4, 11) ^ kMask;
  uint32_t onStackBefore = onStack;

  Heap::gc(100);
  ObjectHeader* target = statics[0];
  EXPECT_NE(address(target), maskedBefore ^ kMask) << "the target moved";
  EXPECT_TRUE(holdsPattern(address(target), 4, 7));
  auto* referrers = reinterpret_cast<ArrayObject*>(exactRoots[0]);
  int32_t updated = 0;
  for (int32_t i = 0; i < kReferrers; i++) {
    updated += element(reinterpret_cast<ArrayObject*>(element(referrers, i)), 0) == target ? 1 : 0;
  }
  EXPECT_EQ(updated, kReferrers);
  EXPECT_EQ(*References::referentSlot(exactRoots[1]), target) << "a weak referent is updated";
  EXPECT_EQ(*References::referentSlot(exactRoots[2]), nullptr) << "a weak referent nothing else keeps is cleared";
  EXPECT_EQ(References::head(), exactRoots[1]) << "the cleared reference left the list";
  EXPECT_EQ(*References::linkSlot(exactRoots[1]), nullptr);
  EXPECT_EQ(onStack, onStackBefore);
  EXPECT_TRUE(holdsPattern(onStack, 4, 11)) << "a stack-held object stays where it is";
  KnownClasses::set(KnownClass::Reference, nullptr);
  CollectorRoots::setReferenceStatics(0, 0);
}

TEST_F(CollectorTest, NothingMovesWithoutFreeSpaceBelowIt) {
  Heap::gc(100);  // whatever the start left behind is packed now
  for (int i = 0; i < kRootSlots; i++) exactRoots[i] = &objects(i + 1)->header;
  uint32_t addresses[kRootSlots];
  for (int i = 0; i < kRootSlots; i++) addresses[i] = address(exactRoots[i]);
  Heap::gc(100);
  for (int i = 0; i < kRootSlots; i++) EXPECT_EQ(address(exactRoots[i]), addresses[i]);
  ASSERT_EQ(freeBlocks(), 1) << "one free block at the top";
  EXPECT_EQ(address(Heap::freeListHead()), addresses[kRootSlots - 1] + 64);
}

// Objects of 1 to 700 references (up to three bitmap words each), a random
// third kept by a root array, the rest garbage among old free blocks.
__attribute__((noinline)) void layOutRandomGarbage() {
  auto objects = [](int32_t n) { return Heap::newArrayOrNull(n, KnownClass::ObjectArray); };
  auto element = [](ArrayObject* a, int32_t i) -> ObjectHeader*& { return arrayData<ObjectHeader*>(a)[i]; };
  constexpr int32_t kObjects = 3000;
  exactRoots[0] = &objects(kObjects)->header;
  uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int32_t i = 0; i < kObjects; i++) {
    ArrayObject* o = objects(static_cast<int32_t>(next() % 4 == 0 ? next() % 700 : next() % 12) + 1);
    element(o, 0) = reinterpret_cast<ObjectHeader*>(0x1234);  // not a heap address: keeps nothing
    if (next() % 3 == 0) element(reinterpret_cast<ArrayObject*>(exactRoots[0]), i) = &o->header;
  }
}

std::vector<uint32_t> liveObjects(uint32_t* used, bool* adjacentFree) {
  std::vector<uint32_t> seen;
  bool lastFree = false;
  *used = 0;
  *adjacentFree = false;
  EXPECT_TRUE(Heap::walk([&](uint32_t at, uint32_t bytes, bool isFree) {
    if (isFree && lastFree) *adjacentFree = true;
    lastFree = isFree;
    if (!isFree) {
      *used += bytes;
      seen.push_back(at);
    }
  }));
  return seen;
}

TEST_F(CollectorTest, SweepFreesExactlyTheGapsBetweenLiveObjects) {
  // A first round leaves old free blocks among which the second allocates.
  layOutRandomGarbage();
  Heap::runCollector();  // no compaction: what is kept stays in place
  exactRoots[0] = nullptr;
  Heap::runCollector();
  uint32_t used;
  bool adjacentFree;
  std::vector<uint32_t> expected = liveObjects(&used, &adjacentFree);

  layOutRandomGarbage();
  auto* roots = reinterpret_cast<ArrayObject*>(exactRoots[0]);
  expected.push_back(address(roots));
  for (int32_t i = 0; i < roots->length; i++) {
    if (element(roots, i) != nullptr) expected.push_back(address(element(roots, i)));
  }
  std::sort(expected.begin(), expected.end());
  Heap::runCollector();
  EXPECT_EQ(liveObjects(&used, &adjacentFree), expected) << "the kept objects and nothing else";
  EXPECT_FALSE(adjacentFree) << "neighbouring garbage and free blocks make one block";
  EXPECT_EQ(Heap::bytesInUse(), used);
  for (int32_t i = 0; i < roots->length; i++) {
    if (element(roots, i) != nullptr) {
      EXPECT_EQ(address(element(reinterpret_cast<ArrayObject*>(element(roots, i)), 0)), 0x1234u) << "contents kept";
    }
  }
}

// Small objects come from an allocation region (compiled code's entry and
// the C++ allocator alike), larger and pinned ones from the free list, in
// a random mix with truncations and collections: the verifier finds the
// heap sound after every step (walkable, bitmap bits, the free list in
// address order and never two blocks adjacent, the bytes counted), and
// each kept array holds what was written into it.
TEST_F(CollectorTest, RegionAndFreeListAllocationsMixSoundly) {
  constexpr int32_t kSlots = 200;
  exactRoots[0] = &objects(kSlots)->header;
  auto slot = [](int32_t i) -> ObjectHeader*& { return element(reinterpret_cast<ArrayObject*>(exactRoots[0]), i); };
  ClassDescriptor* ints = KnownClasses::get(KnownClass::IntArray);
  auto compiledNewInts = [&](int32_t n) {
    JavaCall c = {reinterpret_cast<CodeAddress>(&vylo_new_array), {static_cast<uint32_t>(n), address(ints), 0, 0},
                  {0, 0}, nullptr};
    EXPECT_EQ(vylo_call_java(&c), nullptr);
    return reinterpret_cast<ArrayObject*>(c.result[0]);
  };
  std::vector<int32_t> tags(kSlots, 0);
  uint32_t seed = 4242;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  auto holds = [&](int32_t i) {
    auto* a = reinterpret_cast<ArrayObject*>(slot(i));
    if (a == nullptr) return true;
    for (int32_t j = 0; j < a->length; j++) {
      if (arrayData<int32_t>(a)[j] != tags[i] + j) return false;
    }
    return true;
  };
  for (int32_t step = 1; step <= 4000; step++) {
    int32_t i = static_cast<int32_t>(next() % kSlots);
    uint32_t op = next() % 64;
    ArrayObject* made = nullptr;
    if (op < 32) {
      made = compiledNewInts(static_cast<int32_t>(next() % 60));
    } else if (op < 40) {
      made = Heap::newArrayOrNull(static_cast<int32_t>(next() % 60), ints);
    } else if (op < 44) {
      made = compiledNewInts(static_cast<int32_t>(100 + next() % 500));
    } else if (op < 46) {
      Heap::pinNextAllocation();
      made = Heap::newArrayOrNull(static_cast<int32_t>(next() % 60), ints);
    } else if (op < 52 && slot(i) != nullptr) {
      auto* a = reinterpret_cast<ArrayObject*>(slot(i));
      Heap::truncateArray(a, a->length / 2);
    } else if (op < 60) {
      slot(i) = nullptr;
    } else if (op < 62) {
      Heap::runCollector();
    } else if (op < 63) {
      Heap::gc(100);
    } else {
      ASSERT_EQ(HeapVerifier::check(), "") << "step " << step;
    }
    if (made != nullptr) {
      ASSERT_TRUE(Heap::isAllocationStart(made)) << "step " << step;
      for (int32_t j = 0; j < made->length; j++) {
        ASSERT_EQ(arrayData<int32_t>(made)[j], 0) << "step " << step;
        arrayData<int32_t>(made)[j] = step + j;
      }
      slot(i) = &made->header;
      tags[i] = step;
    }
  }
  EXPECT_EQ(HeapVerifier::check(), "");
  Heap::gc(100);
  for (int32_t i = 0; i < kSlots; i++) EXPECT_TRUE(holds(i)) << i;
}

TEST_F(CollectorTest, TheVerifierNamesWhatIsBroken) {
  exactRoots[0] = &objects(2)->header;
  exactRoots[1] = &objects(2)->header;
  auto* a = reinterpret_cast<ArrayObject*>(exactRoots[0]);
  EXPECT_EQ(HeapVerifier::check(), "");
  struct Case {
    const char* rule;
    std::function<void()> breakIt, mendIt;
  };
  uint32_t saved = 0;
  const Case cases[] = {
      {"a reference slot names no live object",
       [&] { element(a, 0) = reinterpret_cast<ObjectHeader*>(address(exactRoots[1]) + 16); },
       [&] { element(a, 0) = nullptr; }},
      {"an object kept a collector flag", [&] { a->header.hashAndFlags |= obj::kStays; },
       [&] { a->header.hashAndFlags &= ~obj::kStays; }},
      {"an object has no bitmap bit", [&] { Heap::clearAllocated(a); }, [&] { Heap::markAllocated(a); }},
      {"a kernel root names no live object",
       [&] { saved = address(exactRoots[2]); exactRoots[2] = reinterpret_cast<ObjectHeader*>(address(a) + 16); },
       [&] { exactRoots[2] = reinterpret_cast<ObjectHeader*>(saved); }},
  };
  for (const Case& c : cases) {
    c.breakIt();
    std::string found = HeapVerifier::check();
    EXPECT_EQ(found.rfind(c.rule, 0), 0u) << c.rule << " -> " << found;
    c.mendIt();
    EXPECT_EQ(HeapVerifier::check(), "") << c.rule;
  }
}

// ---------------------------------------------------------------- cleanup calls

struct FinalizeLog {
  int calls = 0;
  ObjectHeader* last = nullptr;
  uint32_t maskedAllocation = 0;   // what the call allocated, masked
  bool hugeRequestRefused = false;
  uint32_t collectionsSeen = 0;    // collections started during the calls
};
FinalizeLog finalizeLog;

// Stands in for compiled code: vylo_call_java calls it with the object in r0.
void testFinalize(ObjectHeader* object) {
  finalizeLog.calls++;
  finalizeLog.last = object;
  uint32_t before = Heap::collections();
  finalizeLog.maskedAllocation = address(Heap::newArrayOrNull(4, KnownClass::IntArray)) ^ kMask;
  finalizeLog.hugeRequestRefused = Heap::newArrayOrNull(4 << 20, KnownClass::IntArray) == nullptr;
  Vylo_ReclaimMemory(1);  // ignored while cleanup calls run
  finalizeLog.collectionsSeen += Heap::collections() - before;
}

__attribute__((noinline)) void makeCleanupObjects(ClassDescriptor* resource) {
  exactRoots[0] = Heap::newObject(resource);  // kept
  Heap::newObject(resource);                   // dropped
  Heap::newObject(resource);                   // dropped
}

TEST_F(CollectorTest, DeadCleanupObjectsAreFinalizedOnceAndTheRestAtShutdown) {
  ClassDescriptor* cleanup = classes.interface("com.vylo.vm.Cleanup");
  cleanup->vtableLength = 1;  // finalize
  ClassDescriptor* resource =
      classes.define("p.Resource", known(KnownClass::Object), 20, {}, cls::kCleanup, {cleanup});
  KnownClasses::set(KnownClass::Cleanup, cleanup);
  resource->vtable->interfaces->methods[0] = reinterpret_cast<CodeAddress>(&testFinalize);
  finalizeLog = FinalizeLog{};
  ASSERT_EQ(catching([&] { makeCleanupObjects(resource); }), nullptr);
  uint32_t collections = Heap::collections();

  Heap::runCollector();  // no compaction: the objects stay where they are
  EXPECT_EQ(finalizeLog.calls, 2);
  EXPECT_NE(finalizeLog.last, exactRoots[0]);
  EXPECT_EQ(Heap::collections(), collections + 1) << "no collection inside the cleanup calls";
  EXPECT_EQ(finalizeLog.collectionsSeen, 0u);
  EXPECT_TRUE(finalizeLog.hugeRequestRefused);
  EXPECT_TRUE(Heap::isAllocationStart(reinterpret_cast<void*>(finalizeLog.maskedAllocation ^ kMask)))
      << "what a cleanup call allocates survives the sweep";
  EXPECT_EQ(Heap::cleanupListHead(), exactRoots[0]);
  EXPECT_EQ(Heap::nextCleanup(exactRoots[0]), nullptr);

  Heap::gc(100);
  EXPECT_EQ(finalizeLog.calls, 2) << "each object once";
  Heap::cleanupAll();
  EXPECT_EQ(finalizeLog.calls, 3);
  EXPECT_EQ(finalizeLog.last, exactRoots[0]);
  EXPECT_EQ(Heap::cleanupListHead(), nullptr);
  KnownClasses::set(KnownClass::Cleanup, nullptr);
}

// ---------------------------------------------------------------- threads

uint32_t heldByThread = 0;
bool collectedMeanwhile = false;

class CollectorThreadTest : public ThreadTest {
 protected:
  void SetUp() override {
    ThreadTest::SetUp();
    installCollectors();
  }
  void TearDown() override {
    Heap::setRunRoots(nullptr);
    ThreadTest::TearDown();
  }
};

TEST_F(CollectorThreadTest, AnObjectInAnotherThreadsSavedRegistersSurvives) {
  heldByThread = 0;
  collectedMeanwhile = false;
  startThread([] {
    uint32_t masked = maskedIntArray(8, 300);
    heldByThread = test_hold_in_registers(masked, kMask, [] { VMThreads::yield(); });
  });
  startThread([] {
    // The first thread is suspended with the array only in its registers.
    Heap::gc(100);
    collectedMeanwhile = true;
    for (int i = 0; i < 64; i++) Heap::newArrayOrNull(256, KnownClass::IntArray);  // reuse what was freed
  });
  EXPECT_EQ(runAll(), Scheduler::kRunEnded);
  EXPECT_TRUE(collectedMeanwhile);
  EXPECT_TRUE(holdsPattern(heldByThread, 8, 300));
}

}  // namespace
}  // namespace vylo::testing
