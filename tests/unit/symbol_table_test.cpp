// Symbol ids of the ROM and run-time parts, and the ROM part's builder.
#include "classes/symbol_table.h"

#include <gtest/gtest.h>

#include <map>

#include "classes/rom_symbol_builder.h"

namespace vylo {
namespace {

// Names "<prefix><n>" whose bucket (by the given function) is the same.
template <typename BucketOf>
std::vector<std::string> namesInOneBucket(const std::string& prefix, size_t wanted, BucketOf bucketOf) {
  // Names are numbered upwards until some bucket has collected enough of them. The loop has no
  // other exit, so bucketOf must spread names over a limited set of buckets.
  std::map<int, std::vector<std::string>> byBucket;
  for (int n = 0;; n++) {
    std::string name = prefix + std::to_string(n);
    auto& names = byBucket[bucketOf(symbol::hash(name))];
    names.push_back(name);
    if (names.size() == wanted) return names;
  }
}

// A ROM id is the bucket shifted left by three, plus the entry's number from 1. The hash of <init>
// ends in 0x272, and 0x272 << 3 | 1 is 0x1391.
TEST(SymbolTable, SeededRomNamesHaveTheirFixedIds) {
  RomSymbolBuilder builder = RomSymbolBuilder::forMethodNames();
  EXPECT_EQ(symbol::hash("<init>"), 0x6c5e0272u);
  SymbolTable table(builder.part());
  EXPECT_EQ(table.lookup("<init>", true), 0x1391);
  EXPECT_EQ(table.lookup("<clinit>", true), 0x7549);
  EXPECT_EQ(table.lookupCString("<init>"), 0x1391);
  std::string name;
  ASSERT_TRUE(table.nameOf(0x7549, &name));
  EXPECT_EQ(name, "<clinit>");
  EXPECT_EQ(table.bytesOf(0x1392, nullptr, 0), -1);  // no second name in that bucket
}

// A run-time id is 0x8000, the bucket in bits 8 to 14 and the entry's number, from 1, in the low
// byte. Zero is thus free to mean that the name was not found.
TEST(SymbolTable, RuntimeIdsNumberEntriesWithinTheirBucket) {
  SymbolTable table;
  auto names = namesInOneBucket("name", 2, symbol::runtimeBucket);
  int b = symbol::runtimeBucket(symbol::hash(names[0]));
  EXPECT_EQ(table.lookup(names[0], false), 0);
  EXPECT_EQ(table.lookup(names[0], true), 0x8000 | b << 8 | 1);
  EXPECT_EQ(table.lookup(names[1], true), 0x8000 | b << 8 | 2);
  EXPECT_EQ(table.lookup(names[0], false), 0x8000 | b << 8 | 1);
  EXPECT_EQ(table.lookupCString(names[0].c_str()), 0);  // the native interface sees only the ROM part

  // Too small for the name on purpose: bytesOf must still report the full length.
  uint8_t small[2];
  int32_t id = table.lookup(names[1], false);
  EXPECT_EQ(table.bytesOf(id, small, sizeof small), static_cast<int32_t>(names[1].size()));

  table.reset();
  std::string out;
  EXPECT_FALSE(table.nameOf(static_cast<SymbolId>(id), &out));
  // The same name had entry 2 before the reset; numbering starts again at 1, so ids must not be
  // kept across a reset.
  EXPECT_EQ(table.lookup(names[1], true), 0x8000 | b << 8 | 1);
}

// The expected values fit a hash shifted right until its low seven bits fall below 0x70: 0x75 >> 1
// is 0x3a, 0x1f0 >> 3 is 0x3e and 0xffffffff >> 26 is 0x3f.
TEST(SymbolTable, RuntimeBucketsAvoidTheTopSixteen) {
  struct Case {
    uint32_t hash;
    int bucket;
  } cases[] = {{0x00, 0}, {0x6f, 0x6f}, {0x75, 0x3a}, {0x1f0, 0x3e}, {0xffffffff, 0x3f}};
  for (const Case& c : cases) EXPECT_EQ(symbol::runtimeBucket(c.hash), c.bucket) << std::hex << c.hash;
}

TEST(SymbolTable, LongNamesTakeTwoLengthGroups) {
  std::vector<uint8_t> entry;
  std::string name(200, 'x');
  symbol::appendEntry(entry, reinterpret_cast<const uint8_t*>(name.data()), name.size());
  ASSERT_EQ(entry.size(), 202u);
  // The length is stored in groups of seven bits, high group first, with the top bit set on the
  // last: 200 is 1 * 128 + 72, giving 0x01 and 0x80 | 72 = 0xC8.
  EXPECT_EQ(entry[0], 0x01);
  EXPECT_EQ(entry[1], 0xC8);

  SymbolTable table;
  std::string longer(20000, 'y');
  int32_t a = table.lookup(name, true), b = table.lookup(longer, true);
  std::string back;
  ASSERT_TRUE(table.nameOf(static_cast<SymbolId>(b), &back));
  EXPECT_EQ(back, longer);
  // The first name is read back after the much longer one was added, so growth of the table must
  // not disturb earlier entries.
  ASSERT_TRUE(table.nameOf(static_cast<SymbolId>(a), &back));
  EXPECT_EQ(back, name);
}

// A full ROM bucket refuses a name; a full run-time bucket passes names on
// to the next, where they are found again, until every bucket is full.
TEST(SymbolTable, FullBucketsPassNamesOnUntilTheTableIsFull) {
  RomSymbolBuilder builder;
  auto romNames = namesInOneBucket("r", 8, [](uint32_t h) { return int(h & symbol::kRomBucketMask); });
  // Three bits hold the entry's number and 0 is no entry, so a ROM bucket takes seven names and
  // the eighth is refused with id 0.
  for (int i = 0; i < 7; i++) EXPECT_EQ(builder.add(romNames[i]) & 7, i + 1);
  EXPECT_EQ(builder.add(romNames[7]), 0);

  SymbolTable table(builder.part());
  EXPECT_EQ(table.lookup(romNames[6], false), builder.find(romNames[6]));
  auto names = namesInOneBucket("s", 256, symbol::runtimeBucket);
  int home = symbol::runtimeBucket(symbol::hash(names[0]));
  // Entry numbers 1 to 255 use up the low byte, so the 256th name has no room in its home bucket.
  for (int i = 0; i < 255; i++) ASSERT_EQ(table.lookup(names[i], true) & 0xff, i + 1);
  int32_t passed = table.lookup(names[255], true);
  // The mask drops the 0x8000 mark and leaves the bucket.
  EXPECT_EQ(passed >> 8 & 0x7f, home + 1);
  EXPECT_EQ(table.lookup(names[255], false), passed);
  std::string last;
  ASSERT_TRUE(table.nameOf(static_cast<SymbolId>(table.lookup(names[254], false)), &last));
  EXPECT_EQ(last, names[254]);

  // Counts the 256 names already placed; the loop's names have another prefix, so each successful
  // lookup adds a new entry.
  int added = 256;
  for (int i = 0; table.lookup("n" + std::to_string(i), true) != SymbolTable::kFull; i++) {
    added++;
    // Also stops the loop should the table never report that it is full.
    ASSERT_LE(added, SymbolTable::kRuntimeCapacity);
  }
  EXPECT_EQ(added, SymbolTable::kRuntimeCapacity);
  EXPECT_EQ(table.lookup(names[255], false), passed);
  ASSERT_TRUE(table.nameOf(static_cast<SymbolId>(table.lookup("n0", false)), &last));
  EXPECT_EQ(last, "n0");
  // With no free entry left to stop at, a search for an unknown name must still end and give 0.
  EXPECT_EQ(table.lookup("absent", false), 0);
}

}  // namespace
}  // namespace vylo
