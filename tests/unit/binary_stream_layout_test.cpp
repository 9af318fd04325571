// The byte streams' vtable slots and fields: subclasses in other packages
// (the file and ZIP streams) and the code that calls through them are laid
// out against this order.
#include <gtest/gtest.h>

#include "classes/descriptor_codec.h"
#include "classes/member_records.h"
#include "tests/unit/class_space_fixture.h"

namespace vylo {
namespace {

// Loads the class library, makes rom the current ClassSpace and compares vtable slots, vtable
// lengths and field offsets of the byte stream classes with fixed numbers. The helpers find a
// class by its dotted name and then look a method or field up in that class's tables; the tests
// hand them the expected layout. Both steps of set-up must come before the helpers run, because
// these intern and resolve names through the current space. A failure here means that a slot or
// offset has moved.
class BinaryStreamLayoutTest : public testing::ClassSpaceTest {
 protected:
  ClassDescriptor* libraryClass(const char* name) { return ClassRegistry::findByName(name, true); }

  // Matches on name and encoded descriptor together, so the overloads of read are told apart. A
  // method that is not found records a failure and gives -100, a slot no row expects, so the
  // remaining rows are still checked.
  int slotOf(ClassDescriptor* cls, const char* name, const char* descriptor) {
    int32_t id = ClassSpace::current().methodNames.intern(name);
    const MethodInfo* m =
        MethodLookup::findDeclared(cls, static_cast<SymbolId>(id), DescriptorCodec::encodeMethod(descriptor));
    EXPECT_NE(m, nullptr) << name << descriptor;
    return m != nullptr ? m->slot : -100;
  }

  // Compares names as text through the current space. The -1 given after a miss equals none of the
  // offsets expected below.
  int32_t offsetOf(ClassDescriptor* cls, const char* field) {
    for (const KniFieldID& f : ClassInfo::of(cls)->fields) {
      if (ClassSpace::current().fieldName(f.nameId) == field) return f.offset;
    }
    ADD_FAILURE() << "no field " << field;
    return -1;
  }

  struct Slot {
    const char* cls;
    const char* name;
    const char* descriptor;
  };

  // Each row takes the next slot after the previous one.
  void expectConsecutive(int first, std::initializer_list<Slot> rows) {
    int slot = first;
    for (const Slot& s : rows) {
      EXPECT_EQ(slotOf(libraryClass(s.cls), s.name, s.descriptor), slot) << s.cls << "." << s.name << s.descriptor;
      // Advances after a mismatch too, so one moved method does not shift the numbers expected of
      // the rows after it.
      slot++;
    }
  }
};

TEST_F(BinaryStreamLayoutTest, SlotsFollowTheBaseClassesOrder) {
  loadClassLibrary();
  ClassSpace::Current current(rom);
  const char* in = "java.io.InputStream";
  const char* bin = "com.vylo.io.BinaryInputStream";
  // The nine InputStream methods take slots 3 to 11 and the eleven BinaryInputStream methods 12 to
  // 22. A row put in or taken out moves each slot after it.
  expectConsecutive(3, {{in, "read", "()I"},
                        {in, "read", "([B)I"},
                        {in, "read", "([BII)I"},
                        {in, "skip", "(J)J"},
                        {in, "available", "()I"},
                        {in, "close", "()V"},
                        {in, "mark", "(I)V"},
                        {in, "reset", "()V"},
                        {in, "markSupported", "()Z"},
                        {bin, "length", "()I"},
                        {bin, "seek", "(I)V"},
                        {bin, "readShort", "(Z)I"},
                        {bin, "readInt", "(Z)I"},
                        {bin, "subStream", "(II)Lcom.vylo.io.BinaryInputStream;"},
                        {bin, "readInts", "([IIIZ)I"},
                        {bin, "readShortLE", "()I"},
                        {bin, "readIntLE", "()I"},
                        {bin, "readIntBE", "()I"},
                        {bin, "isSeekable", "()Z"},
                        {bin, "position", "()I"}});
  // One past the last slot, 22: a method added at the end breaks no row above but shows here.
  EXPECT_EQ(libraryClass(bin)->vtableLength, 23);
  // The overrides keep the slots of InputStream.
  EXPECT_EQ(slotOf(libraryClass(bin), "read", "()I"), 3);
  EXPECT_EQ(slotOf(libraryClass(bin), "reset", "()V"), 10);
  // BinaryInputStream's first slot is 12 and readInts is its sixth method, hence 17; the subclass
  // must answer with the same number.
  EXPECT_EQ(slotOf(libraryClass("com.vylo.io.FastByteArrayInputStream"), "readInts", "([IIIZ)I"), 17);

  const char* out = "java.io.OutputStream";
  const char* bout = "com.vylo.io.BinaryOutputStream";
  // Five OutputStream methods take 3 to 7 and nine BinaryOutputStream methods 8 to 16, which gives
  // the length 17 below.
  expectConsecutive(3, {{out, "write", "(I)V"},
                        {out, "write", "([B)V"},
                        {out, "write", "([BII)V"},
                        {out, "flush", "()V"},
                        {out, "close", "()V"},
                        {bout, "length", "()I"},
                        {bout, "position", "()I"},
                        {bout, "seek", "(I)V"},
                        {bout, "setLength", "(I)V"},
                        {bout, "writeShort", "(IZ)V"},
                        {bout, "writeInt", "(IZ)V"},
                        {bout, "writeInts", "([IIIZ)V"},
                        {bout, "writeShortLE", "(I)V"},
                        {bout, "writeIntBE", "(I)V"}});
  EXPECT_EQ(libraryClass(bout)->vtableLength, 17);
}

TEST_F(BinaryStreamLayoutTest, FieldsLieInDeclaredOrder) {
  loadClassLibrary();
  ClassSpace::Current current(rom);
  ClassDescriptor* bin = libraryClass("com.vylo.io.BinaryInputStream");
  ClassDescriptor* fast = libraryClass("com.vylo.io.FastByteArrayInputStream");
  ClassDescriptor* bout = libraryClass("com.vylo.io.BinaryOutputStream");
  ClassDescriptor* buffer = libraryClass("com.vylo.io.ByteBufferOutputStream");
  // Offsets step by 4 and run on from class to class: scratch at 16 is followed by start at 20,
  // and on the output side scratch at 12 by pos at 16.
  const struct { ClassDescriptor* cls; const char* field; int offset; } fields[] = {
      {bin, "mark", 12}, {bin, "scratch", 16},  {fast, "start", 20}, {fast, "end", 24},   {fast, "pos", 28},
      {fast, "buffer", 32}, {bout, "scratch", 12}, {buffer, "pos", 16}, {buffer, "buffer", 20},
  };
  for (const auto& f : fields) EXPECT_EQ(offsetOf(f.cls, f.field), f.offset) << f.field;
}

}  // namespace
}  // namespace vylo
