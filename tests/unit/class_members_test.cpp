// Field-record queries over hand-made descriptors.
#include "classes/class_members.h"

#include <gtest/gtest.h>

#include <vector>

#include "classes/class_registry.h"
#include "tests/unit/fake_classes.h"

namespace vylo {
namespace {

// Type ids for reference fields. referenceFields reports fields of these types and passes over
// type::kInt and type::kDouble.
constexpr int16_t kStringId = 20;
constexpr int16_t kObjectId = 16;

struct Recorder : ClassMembers::Writer {
  std::vector<int16_t> values;
  void write16(int position, int16_t value) override {
    // Positions are in bytes and entries are 16 bits wide, so they must arrive without gaps at 0,
    // 2, 4 and so on.
    EXPECT_EQ(position, static_cast<int>(values.size()) * 2);
    values.push_back(value);
  }
};

class ClassMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = fakes.make(cls::kPublic);
    // A record lists flags, name id, type, then two value words. The first word is the offset of
    // an instance field, the address of a static one, or the low half of an inline constant.
    base = fakes.make(cls::kPublic, {{0, 1, kStringId, 12, 0}, {0, 2, type::kInt, 16, 0}}, object);
    derived = fakes.make(cls::kPublic,
                         {{0, 3, kObjectId, 20, 0},
                          {field::kStatic, 4, type::kInt, 0x1000, 0},
                          {field::kStatic | field::kInlineConstant, 5, type::kLong, 0x89abcdef, 0x01234567},
                          {0, 6, type::kDouble, 24, 0}},
                         base);
    ClassDescriptor* table[] = {object, base, derived};
    // staticFieldType is given an address and no class, so it depends on the classes being
    // registered here.
    ClassRegistry::setRomClasses(table, 3);
  }
  testing::FakeClasses fakes;
  ClassDescriptor *object, *base, *derived;
};

TEST_F(ClassMembersTest, FieldOffsetMatchesNameTypeAndStaticness) {
  EXPECT_EQ(ClassMembers::fieldOffset(derived, 3, kObjectId, false), 20);
  EXPECT_EQ(ClassMembers::fieldOffset(derived, 4, type::kInt, true), 0x1000);
  // This lookup and the next each change one criterion of a matching one, first staticness, then
  // type, so neither can be ignored.
  EXPECT_EQ(ClassMembers::fieldOffset(derived, 4, type::kInt, false), -1);
  EXPECT_EQ(ClassMembers::fieldOffset(derived, 3, kStringId, false), -1);
  EXPECT_EQ(ClassMembers::fieldOffset(derived, 1, kStringId, false), -1);  // superclasses are not searched

  // an inline long constant: the address of the record's value word, both words kept
  int32_t at = ClassMembers::fieldOffset(derived, 5, type::kLong, true);
  const uint32_t* value = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(at));
  // The low word comes first; the two together are the long 0x0123456789abcdef.
  EXPECT_EQ(value[0], 0x89abcdefu);
  EXPECT_EQ(value[1], 0x01234567u);
  // The address handed out for the constant leads back to its type, just as the plain static
  // address 0x1000 does.
  EXPECT_EQ(ClassMembers::staticFieldType(static_cast<uint32_t>(at)), type::kLong);
  EXPECT_EQ(ClassMembers::staticFieldType(0x1000), type::kInt);
  EXPECT_EQ(ClassMembers::staticFieldType(0x2000), -1);
}

TEST_F(ClassMembersTest, InstanceFieldTypeSearchesSuperclasses) {
  EXPECT_EQ(ClassMembers::instanceFieldType(derived, 24), type::kDouble);
  EXPECT_EQ(ClassMembers::instanceFieldType(derived, 16), type::kInt);
  // The double at 24 also covers 28, but only the offset where a field starts matches.
  EXPECT_EQ(ClassMembers::instanceFieldType(derived, 28), -1);
  // The search goes upwards only: offset 20 belongs to derived and is not seen from base.
  EXPECT_EQ(ClassMembers::instanceFieldType(base, 20), -1);
}

TEST_F(ClassMembersTest, ReferenceFieldsOfTheClassThenItsSuperclasses) {
  bool tooFar = false;
  // Without a writer the call only measures: two reference fields, at 20 and 12, of two bytes each
  // make 4.
  EXPECT_EQ(ClassMembers::referenceFields(derived, 0, nullptr, &tooFar), 4);
  Recorder recorder;
  EXPECT_EQ(ClassMembers::referenceFields(derived, 0, &recorder, &tooFar), 4);
  EXPECT_EQ(recorder.values, (std::vector<int16_t>{vt::mapEntry(20), vt::mapEntry(12)}));
  EXPECT_FALSE(tooFar);

  // One step of 4 past the largest mappable offset. tooFar was still false before this call, so
  // the call itself must set it.
  ClassDescriptor* huge = fakes.make(cls::kPublic, {{0, 7, kObjectId, vt::kMaxMappedOffset + 4, 0}}, object);
  ClassMembers::referenceFields(huge, 0, nullptr, &tooFar);
  EXPECT_TRUE(tooFar);
}

}  // namespace
}  // namespace vylo
