// The Latin-1 terminator native of String's byte encodings, over a VM started
// on the ROM image of this binary.
#include <gtest/gtest.h>

#include "tests/unit/kernel_fixture.h"
#include "vm/vm_start.h"

extern "C" void vylo_native_String_terminate(vylo::ArrayObject*);

namespace vylo {
namespace {

class Latin1TerminatorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VM::start(0, nullptr), 0); }
  void TearDown() override { VM::shutdown(); }
};

// The byte after the data is set to 0 only inside the array's last granule:
// an array whose data ends on a granule boundary leaves the next object (or
// free block) alone.
TEST_F(Latin1TerminatorTest, TheLatin1TerminatorStaysInsideTheArraysGranule) {
  for (int32_t length : {0, 2, 15, 16, 17, 47, 48}) {
    ArrayObject* bytes = Heap::newArrayOrNull(length, KnownClass::ByteArray);
    ArrayObject* neighbour = Heap::newArrayOrNull(1, KnownClass::ByteArray);
    ASSERT_NE(neighbour, nullptr);
    uint8_t* after = arrayData<uint8_t>(bytes) + length;
    bool boundary = length == 16 || length == 48;
    uint8_t before = *after;
    if (!boundary) *after = 0x55;
    vylo_native_String_terminate(bytes);
    if (boundary) {
      EXPECT_EQ(*after, before) << length;
    } else {
      EXPECT_EQ(*after, 0) << length;
    }
  }
}

}  // namespace
}  // namespace vylo
