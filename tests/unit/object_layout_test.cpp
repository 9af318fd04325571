// The object model's helpers over hand-laid objects and vtables.
#include "layout/object_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace vylo {
namespace {

// A vtable with its prefix words and reference map laid in front of it.
struct VTableImage {
  // The vtable begins at byte 32 of the buffer, which leaves 32 bytes in front of it for the
  // prefix words and the map, and 32 from it onwards.
  uint32_t words[16] = {};
  VTable* vtable() { return reinterpret_cast<VTable*>(&words[8]); }
  VTableImage(uint32_t sizeWord, std::vector<int16_t> referenceMap) {
    auto* v = reinterpret_cast<uint8_t*>(vtable());
    *reinterpret_cast<uint32_t*>(v + vt::kSizeWord) = sizeWord;
    // The map runs towards lower addresses, one 16-bit entry per reference, and ends with minus
    // twice the number of entries: two references end in -4, while an empty map is a lone 0 at
    // kReferenceMap.
    auto* entry = reinterpret_cast<int16_t*>(v + vt::kReferenceMap);
    for (int16_t offset : referenceMap) *entry-- = vt::mapEntry(offset);
    *entry = static_cast<int16_t>(-2 * static_cast<int>(referenceMap.size()));
  }
};

TEST(ObjectLayout, ReferenceSlotsFollowTheMapOrTheArrayKind) {
  VTableImage stringClass(str::kInstanceSize, {str::kValue, str::kNext});
  uint32_t string[8] = {};
  auto* s = reinterpret_cast<ObjectHeader*>(string);
  s->vtable = stringClass.vtable();
  std::vector<intptr_t> seen;
  forEachReferenceSlot(s, [&](ObjectHeader** slot) { seen.push_back(reinterpret_cast<uint8_t*>(slot) - reinterpret_cast<uint8_t*>(s)); });
  EXPECT_EQ(seen, (std::vector<intptr_t>{12, 24}));
  // The size word is returned as it stands, 30, not rounded up to a multiple of four.
  EXPECT_EQ(objectSize(s), 30u);

  VTableImage noReferences(20, {});
  s->vtable = noReferences.vtable();
  seen.clear();
  forEachReferenceSlot(s, [&](ObjectHeader**) { seen.push_back(0); });
  EXPECT_TRUE(seen.empty());

  // The map is empty here, so the three slots can only come from the size word and the length. The
  // size is 16 + (3 << 2) = 28, exactly the buffer.
  VTableImage stringArray(vt::arraySizeWord(true, 2), {});
  EXPECT_EQ(vt::arraySizeWord(true, 2), 0x80000102u);
  uint32_t array[7] = {};
  auto* a = reinterpret_cast<ArrayObject*>(array);
  a->header.vtable = stringArray.vtable();
  a->length = 3;
  int count = 0;
  forEachReferenceSlot(&a->header, [&](ObjectHeader** slot) {
    EXPECT_EQ(slot, arrayData<ObjectHeader*>(a) + count);
    count++;
  });
  EXPECT_EQ(count, 3);
  EXPECT_EQ(objectSize(&a->header), 28u);

  // The same 28-byte buffer now poses as an array of 40 bytes, which works because no element is
  // visited and the size needs only the vtable and the length.
  VTableImage longArray(vt::arraySizeWord(false, 3), {});
  a->header.vtable = longArray.vtable();
  count = 0;
  forEachReferenceSlot(&a->header, [&](ObjectHeader**) { count++; });
  EXPECT_EQ(count, 0);
  EXPECT_EQ(objectSize(&a->header), 16u + 24u);
}

TEST(ObjectLayout, HeaderFlagsAndIdentityHash) {
  // A ROM object is also permanent, but kStays and kPinned make an object permanent without making
  // it ROM.
  struct Case {
    uint32_t flags;
    bool rom, permanent;
  } cases[] = {
      {0x00, false, false}, {obj::kMark, false, false}, {obj::kStays, false, true},
      {obj::kPermanent, true, true}, {obj::kPermanent | obj::kInImage, true, true},
      {obj::kPinned, false, true},
  };
  for (const Case& c : cases) {
    ObjectHeader h{nullptr, c.flags, 0};
    EXPECT_EQ(isRomObject(&h), c.rom) << c.flags;
    EXPECT_EQ(isPermanent(&h), c.permanent) << c.flags;
  }
  ObjectHeader h{nullptr, obj::kPinned, 0};
  // The hash shares its word with the flags, so a negative value shows that the sign survives and
  // that kPinned is not overwritten.
  h.hashAndFlags = withIdentityHash(h.hashAndFlags, -5);
  EXPECT_EQ(identityHashOf(&h), -5);
  EXPECT_EQ(h.hashAndFlags & obj::kFlagBits, obj::kPinned);
  EXPECT_EQ(lockTableEntry(lockTableWord(7)), 7u);
  EXPECT_TRUE(isLockTableIndex(kSharedRomLockWord));
}

TEST(ObjectLayout, ArrayLengthLimitKeepsSizesInRange) {
  for (int shift = 0; shift <= 3; shift++) {
    // Widening to 64 bits before the shift keeps an overflowing size from wrapping round to a
    // small one and passing.
    uint64_t bytes = array::kHeaderSize + (static_cast<uint64_t>(array::maxLength(shift)) << shift);
    EXPECT_LT(bytes, 0x80000000ull) << shift;
  }
}

}  // namespace
}  // namespace vylo
