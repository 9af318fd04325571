// The ROM image that vylo-romgen built from the class library, linked into
// this binary and walked as the kernel will walk it: through the root table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "classes/symbol_table.h"
#include "generated/rom_layout.h"
#include "layout/object_layout.h"

extern "C" void vylo_native_Thread_interrupt();

namespace vylo {
namespace {

// The class, string and property tables are reached through the slots of this table instead of by
// symbol, so a wrong address in a slot shows up as a failed walk.
const RootTable& roots() { return *reinterpret_cast<const RootTable*>(vylo_rom + root::kOffsetInImage); }

template <typename T>
T* at(uint32_t address) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}
// The inverse of at(). It keeps the low 32 bits, so a round trip works only where pointers fit in
// 32 bits, as the image's address words require.
uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

const ArrayObject* classTable() { return at<const ArrayObject>(roots().slots[root::kRomClassTable]); }
const ArrayObject* stringTable() { return at<const ArrayObject>(roots().slots[root::kRomStringTable]); }

std::string text(const StringObject* s) {
  std::string out;
  for (int32_t i = 0; i < s->count; i++) out.push_back(static_cast<char>(stringChars(s)[i]));
  return out;
}

uint32_t hashOf(const std::string& s) {
  uint32_t h = 0;
  // The bytes are read as unsigned so that one above 127 adds the same value as the 16-bit char it
  // came from. Overflow wraps modulo 2^32, as in Java's String hash. "ab" gives 31 * 97 + 98 =
  // 3105.
  for (unsigned char c : s) h = 31 * h + c;
  return h;
}

// The hash of all 16 bits of each char (text() keeps only the low 8).
uint32_t hashOfChars(const StringObject* s) {
  uint32_t h = 0;
  for (int32_t i = 0; i < s->count; i++) h = 31 * h + stringChars(s)[i];
  return h;
}

std::string nameOf(const ClassDescriptor* cls) { return text(reinterpret_cast<const StringObject*>(cls->name)); }

// The interned ROM String of a text, found through its hash chain.
const StringObject* findInterned(const std::string& wanted) {
  const ArrayObject* table = stringTable();
  // Masking with length - 1 picks a bucket correctly only if the length is a power of two. With 16
  // buckets, "ab" (3105) would land in 3105 & 15 = 1.
  auto* s = arrayData<StringObject*>(table)[hashOf(wanted) & (table->length - 1)];
  for (; s != nullptr; s = s->next) {
    if (text(s) == wanted) return s;
  }
  return nullptr;
}

// Every ROM object: flags 3, a non-zero identity hash, a lock word that is a
// lock-table index: its own (odd, above 1) for descriptors and Strings.
void expectRomObject(const void* o, bool ownLock, std::set<uint32_t>* locks) {
  // The caller passes one set through a whole walk: each lock word of an object with its own lock
  // goes in, and a second object with the same word fails.
  auto* h = static_cast<const ObjectHeader*>(o);
  EXPECT_TRUE(isRomObject(h));
  EXPECT_NE(identityHashOf(h), 0);
  EXPECT_TRUE(isLockTableIndex(h->lock));
  if (!ownLock) {
    EXPECT_EQ(h->lock, kSharedRomLockWord);
    return;
  }
  // Entry 0 belongs to the objects without a lock of their own, hence above 0; the upper bound is
  // the table size that the image itself records.
  EXPECT_GT(lockTableEntry(h->lock), 0u);
  EXPECT_LT(lockTableEntry(h->lock), roots().slots[root::kLockTableSize]);
  EXPECT_TRUE(locks->insert(h->lock).second) << "lock entry shared";
}

TEST(RomImage, RootTableHoldsItsConstantsAndAddresses) {
  for (int i = 0; i < root::kOffsetInImage; i++) EXPECT_EQ(vylo_rom[i], 0);
  const uint32_t* slot = roots().slots;
  // Pairs of slot index and value; a slot missing from this list goes unchecked. The reference
  // statics start where the static area starts, so they are its first kReferenceStaticBytes bytes.
  const std::pair<int, uint32_t> expected[] = {
      {root::kStaticAreaStart, address(vylo_static_area)},
      {root::kStaticAreaEnd, address(vylo_static_area_end)},
      {root::kRomBase, address(vylo_rom)},
      {root::kHeapLow, 0},
      {root::kHeapEnd, 0},
      {6, 41},
      {7, 0x0e44ce58},
      {root::kRomStringTable, address(vylo_rom_strings)},
      {root::kRomClassTable, address(vylo_rom_classes)},
      {10, 0x00060400},
      {root::kImageDisplacement, 0xffc64d70},
      {root::kThreadStackSize, 22000},
      {16, 22000},
      {root::kCompilerOptions, 0x02040f00},
      {root::kReferenceStaticsStart, address(vylo_static_area)},
      {root::kReferenceStaticsEnd, address(vylo_static_area) + romlayout::kReferenceStaticBytes},
      {root::kNativeHeadroom, 12500},
      {25, 1025},
      {root::kRomPropertyTable, address(vylo_rom_properties)},
      {root::kThreadTableSize, 64},
      {root::kTimeSliceMicros, 10000},
      {29, 0},
      {30, 0},
  };
  for (const auto& [index, value] : expected) EXPECT_EQ(slot[index], value) << "slot " << index;
  EXPECT_EQ(roots().after, root::kEndWord);
  EXPECT_EQ(address(vylo_static_area_end) - address(vylo_static_area), romlayout::kStaticAreaBytes);
}

TEST(RomImage, ClassTableHoldsEveryClassAtItsId) {
  const ArrayObject* table = classTable();
  ASSERT_EQ(table->length, romlayout::kRomClassCount);
  // Descriptors and name Strings share this one set, so a lock entry used by one of each kind is
  // caught as well.
  std::set<uint32_t> locks;
  expectRomObject(table, false, &locks);
  for (int32_t p = 0; p < table->length; p++) {
    const ClassDescriptor* cls = arrayData<ClassDescriptor*>(table)[p];
    SCOPED_TRACE(nameOf(cls));
    expectRomObject(cls, true, &locks);
    // Other tests rely on this: they index the table with id - kFirstRomClass instead of searching
    // it.
    EXPECT_EQ(cls->classId, type::kFirstRomClass + p);
    EXPECT_EQ(cls->flags & cls::kRomClassState, cls::kRomClassState);
    EXPECT_EQ(cls->flags & cls::kDefinedFromClassFile, 0u);
    EXPECT_EQ(cls->initState, nullptr);
    expectRomObject(cls->name, true, &locks);
    if (cls->interfaces != nullptr) expectRomObject(cls->interfaces, false, &locks);
    bool tabled = (cls->flags & cls::kArray) || !(cls->flags & cls::kInterface);  // abstract classes too
    // An assertion, since the code below reads through vtable; a null one on a class that needs it
    // would crash the walk.
    ASSERT_EQ(cls->vtable != nullptr, tabled);
    if (!tabled) continue;
    EXPECT_EQ(cls->vtable->klass, cls);
    for (int i = 0; i < cls->vtableLength; i++) EXPECT_NE(cls->vtable->slots[i], 0u);
    for (const InterfaceTable* t = cls->vtable->interfaces; t != nullptr; t = t->next) {
      EXPECT_NE(t->iface->flags & cls::kInterface, 0u);
      for (int j = 0; j < t->iface->vtableLength; j++) EXPECT_NE(t->methods[j], 0u);
    }
    if (cls->flags & cls::kArray) continue;
    EXPECT_EQ(vtableSizeWord(cls->vtable), static_cast<uint32_t>(cls->instanceSize));
    const ClassDescriptor* ancestor = cls;  // depths 1-4 hold the chain, the class at its own depth
    // Walks from the class up to depth 1. For a class at depth 6, the steps at 6 and 5 only climb,
    // then entries 4 to 1 are compared. At depth 2, entry 2 is the class itself and entry 1 its
    // superclass. At depth 0 nothing is compared.
    for (int depth = cls->depth; depth >= 1; depth--, ancestor = ancestor->superclass) {
      if (depth <= vt::kMaxAncestorDepth) {
        EXPECT_EQ(vtableAncestor(cls->vtable, depth), ancestor);
      }
    }
  }
}

TEST(RomImage, KernelClassesHaveTheirLayout) {
  struct Case {
    int id;
    const char* name;
    uint32_t sizeWord;
    std::vector<int16_t> referenceMap;
  };
  const Case cases[] = {
      {romlayout::Object::kClassId, "java.lang.Object", 12, {}},
      {romlayout::String::kClassId, "java.lang.String", str::kInstanceSize, {str::kValue, str::kNext}},
      {romlayout::Class::kClassId, "java.lang.Class", cls::kRecords, {cls::kName, cls::kSuperclass, cls::kInterfaces}},
      {romlayout::IntArray::kClassId, "[I", vt::arraySizeWord(false, 2), {}},
      {romlayout::StringArray::kClassId, "[Ljava.lang.String;", vt::arraySizeWord(true, 2), {}},
  };
  for (const Case& c : cases) {
    const ClassDescriptor* cls = arrayData<ClassDescriptor*>(classTable())[c.id - type::kFirstRomClass];
    EXPECT_EQ(nameOf(cls), c.name);
    ASSERT_NE(cls->vtable, nullptr) << c.name;
    EXPECT_EQ(vtableSizeWord(cls->vtable), c.sizeWord) << c.name;
    std::vector<int16_t> map;
    // Entries are read at falling addresses, and the list ends at the entry equal to minus twice
    // the number read so far. Without references the first entry is 0; with two, as in String, the
    // third is -4. mappedOffset turns an entry back into a field offset, and each push moves the
    // end value that the next step looks for.
    for (const int16_t* e = referenceMapStart(cls->vtable); *e != -2 * static_cast<int>(map.size()); e--) map.push_back(static_cast<int16_t>(vt::mappedOffset(*e)));
    // Compared as multisets: the order of the map does not matter, but an offset listed twice
    // does.
    std::multiset<int16_t> got(map.begin(), map.end()), wanted(c.referenceMap.begin(), c.referenceMap.end());
    EXPECT_EQ(got, wanted) << c.name;
  }
  // Natives sit in vtables as their C functions.
  const ClassDescriptor* object = arrayData<ClassDescriptor*>(classTable())[romlayout::Object::kClassId - type::kFirstRomClass];
  const ClassDescriptor* thread = arrayData<ClassDescriptor*>(classTable())[romlayout::Thread::kClassId - type::kFirstRomClass];
  EXPECT_EQ(thread->vtable->slots[romlayout::Thread::slot_interrupt], address(reinterpret_cast<void*>(vylo_native_Thread_interrupt)));
  uint32_t equals = object->vtable->slots[romlayout::Object::slot_equals];  // compiled into the image
  EXPECT_GT(equals, address(vylo_rom));
  EXPECT_LT(equals, address(object));
  static_assert(romlayout::String::field_value == str::kValue && romlayout::String::field_offset == str::kOffset &&
                romlayout::String::field_count == str::kCount && romlayout::String::field_next == str::kNext &&
                romlayout::String::field_interned == str::kInterned && romlayout::String::field_inRom == str::kInRom);
  static_assert(romlayout::Object::slot_hashCode == vt::kSlotHashCode && romlayout::Object::slot_equals == vt::kSlotEquals &&
                romlayout::Object::slot_toString == vt::kSlotToString);
}

TEST(RomImage, StringsAreInternedInTheirHashChains) {
  const ArrayObject* table = stringTable();
  ASSERT_EQ(table->length, rom::kStringBuckets);
  std::set<uint32_t> locks;
  // Counted so that the size of the lock table can be checked at the end: 10 classes and 30
  // Strings would need 1 + 10 + 30 + 8 = 49 entries.
  int strings = 0;
  for (int32_t b = 0; b < table->length; b++) {
    for (const StringObject* s = arrayData<StringObject*>(table)[b]; s != nullptr; s = s->next, strings++) {
      // Takes the hash of the full 16-bit chars; one made from text() would expect the wrong
      // bucket for a String with chars above 255.
      EXPECT_EQ(hashOfChars(s) & (rom::kStringBuckets - 1), static_cast<uint32_t>(b));
      EXPECT_EQ(s->value, nullptr);
      EXPECT_EQ(s->interned, 1);
      EXPECT_EQ(s->inRom, 1);
      expectRomObject(s, true, &locks);
    }
  }
  const ArrayObject* classes = classTable();
  for (int32_t p = 0; p < classes->length; p++) {
    const ClassDescriptor* cls = arrayData<ClassDescriptor*>(classes)[p];
    // Compares pointers, not texts: the name in a descriptor must be the very String that the
    // table holds.
    EXPECT_EQ(findInterned(nameOf(cls)), reinterpret_cast<const StringObject*>(cls->name));
  }
  // Every descriptor and String owns one entry; entry 0 is shared.
  EXPECT_EQ(roots().slots[root::kLockTableSize], 1u + classes->length + strings + 8 /* primitive types */);
}

TEST(RomImage, PropertyTableAnswersTheBuiltInProperties) {
  const std::pair<const char*, const char*> properties[] = {
      {"microedition.configuration", "CLDC-1.1"},
      {"microedition.profiles", "MIDP-2.0"},
      {"microedition.platform", "Vylo-Kelvane"},
      {"microedition.encoding", "ISO-8859-1"},
      {"microedition.locale", "en-GB"},
      {"microedition.smartcardslots", "0C"},
      {"microedition.io.file.FileConnection.version", "1.0"},
      {"microedition.jtwi.version", "1.0"},
      {"microedition.media.version", "1.1"},
      {"microedition.pim.version", "1.0"},
      {"wireless.messaging.version", "1.1"},
      {"supports.mixing", "true"},
      {"supports.audio.capture", "false"},
      {"supports.video.capture", "false"},
      {"supports.recording", "false"},
      {"file.separator", "/"},
      {"File.basedir", "/Installed/"},
      {"Ams.local-install-dir", "/LocalInstall/"},
      {"Ams.pending-install-dir", "/PendingInstall/"},
      {"com.vylo.midp.MIDPToolkit", "com.vylo.midp.DevSimMidpToolkit"},
  };
  const ArrayObject* table = at<const ArrayObject>(roots().slots[root::kRomPropertyTable]);
  ASSERT_EQ(table->length, rom::kPropertyBuckets);
  int entries = 0;
  for (int32_t b = 0; b < table->length; b++) {
    // A bucket is null when empty, otherwise an array of alternating keys and values, so half its
    // length is its number of properties.
    if (const ArrayObject* bucket = arrayData<ArrayObject*>(table)[b]) entries += bucket->length / 2;
  }
  // The same number as in the list above, so an extra property in the image fails here although no
  // lookup asks for it.
  EXPECT_EQ(entries, 20);
  for (const auto& [key, value] : properties) {
    const ArrayObject* bucket = arrayData<ArrayObject*>(table)[hashOf(key) & (rom::kPropertyBuckets - 1)];
    ASSERT_NE(bucket, nullptr) << key;
    const StringObject* found = nullptr;
    for (int32_t i = 0; i + 1 < bucket->length && found == nullptr; i += 2) {
      if (text(arrayData<StringObject*>(bucket)[i]) == key) found = arrayData<StringObject*>(bucket)[i + 1];
    }
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(text(found), value);
    // The value must be the interned String itself; a second String with the same text would fail.
    EXPECT_EQ(findInterned(value), found);
  }
}

TEST(RomImage, SymbolTablesAndMethodRecordsAgree) {
  SymbolTable methods(reinterpret_cast<const RomSymbolPart*>(vylo_rom_method_names));
  SymbolTable fields(reinterpret_cast<const RomSymbolPart*>(vylo_rom_field_names));
  SymbolTable descriptors(reinterpret_cast<const RomSymbolPart*>(vylo_rom_descriptors));
  EXPECT_EQ(methods.lookupCString("<init>"), 0x1391);
  EXPECT_EQ(methods.lookupCString("<clinit>"), 0x7549);
  EXPECT_NE(fields.lookupCString("count"), 0);
  // Zero stands for an unknown name. The tables are separate: "<init>" is known as a method name
  // but not as a descriptor.
  EXPECT_EQ(descriptors.lookupCString("<init>"), 0);

  const ArrayObject* classes = classTable();
  int served = 0;
  for (int32_t p = 0; p < classes->length; p++) {
    const ClassDescriptor* cls = arrayData<ClassDescriptor*>(classes)[p];
    if (!(cls->flags & cls::kServedApi)) {
      EXPECT_EQ(cls->methodCount, 0) << nameOf(cls);
      continue;
    }
    served++;
    std::string previous;
    for (int i = 0; i < cls->methodCount; i++) {
      const MethodRecord& r = cls->methods()[i];
      std::string name;
      ASSERT_TRUE(methods.nameOf(r.nameId, &name)) << nameOf(cls);
      // Records stand in rising order of name. Equal neighbours are allowed, since overloads share
      // a name; the first record is compared with the empty string, which sorts before any other.
      EXPECT_LE(previous, name) << nameOf(cls);
      EXPECT_NE(r.flags & method::kVisibleOutsidePackage, 0u);
      // A code word of 0 marks an abstract method and nothing else.
      bool hasCode = !(r.flags & method::kAbstract);
      EXPECT_EQ(r.code != 0, hasCode) << nameOf(cls) << "." << name;
      previous = name;
    }
  }
  // Without this, a table in which no class has kServedApi would pass, because the record checks
  // above would not run.
  EXPECT_GT(served, 0);
}

TEST(RomImage, StartupListEndsWithZeroAndRunsRomCode) {
  const uint32_t* entry = vylo_rom_startup_list;
  // A zero word ends the list, so an empty list passes. The bounds keep each entry between the
  // start of the image and the class table.
  for (; *entry != 0; entry++) {
    EXPECT_GT(*entry, address(vylo_rom));
    EXPECT_LT(*entry, address(vylo_rom_classes));
  }
}

}  // namespace
}  // namespace vylo
