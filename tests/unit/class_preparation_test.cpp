// The class library and the fixtures parse and prepare; field offsets, vtable
// slots and method tables of hand-picked classes match what compiled code and
// the kernel expect.
#include "compiler/classfile/class_linker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "classes/descriptor_codec.h"
#include "classes/member_records.h"
#include "compiler/classfile/bytecodes.h"
#include "tests/unit/class_file_builder.h"
#include "tests/unit/class_space_fixture.h"

namespace vylo {
namespace {

// Loads library and fixture classes through ClassPathLoader and compares the layouts, slots and
// tables that ClassLinker gives them with numbers worked out by hand. Each test loads the class
// library first, then makes a space current, because the name lookups in the helpers go through
// the current space. Layout and slots can be read once a class is loaded, but vtables, reference
// maps and interface tables exist only after buildMethodTables. Later tests decode bytecode, lay
// out member records behind a descriptor and find methods by code address.
class ClassPreparationTest : public testing::ClassSpaceTest {
 protected:
  // Passing true also finds classes that are hidden from suites, such as the kernel's own. The
  // result is null when no class has the name.
  ClassDescriptor* libraryClass(const char* name) { return ClassRegistry::findByName(name, true); }

  // Loads fixtures in a run-time space (ids -1 down) over the ROM library.
  ClassDescriptor* fixture(const char* name) {
    // Each call makes a new loader, but the loaded classes go to the shared registry, so a
    // superclass brought in by one fixture can be found by name afterwards.
    ClassPathLoader loader = fixtureLoader();
    ClassPathLoader::Result r = loader.load(name);
    EXPECT_FALSE(r.error) << name << ": " << r.error->message;
    return r.cls;
  }

  // Searches only the fields that cls itself declares, so an inherited field must be asked of its
  // superclass. For a static field the result is the address of its storage, not an offset in an
  // object.
  int32_t offsetOf(ClassDescriptor* cls, const char* field) {
    ClassInfo* info = ClassInfo::of(cls);
    for (const KniFieldID& f : info->fields) {
      if (ClassSpace::current().fieldName(f.nameId) == field) return f.offset;
    }
    ADD_FAILURE() << "no field " << field;
    return -1;
  }

  // Looks among the methods cls declares, not the inherited ones. Name and descriptor must both
  // match, and class names inside the descriptor are written with dots, not slashes.
  const MethodInfo* method(ClassDescriptor* cls, const char* name, const char* descriptor) {
    int32_t id = ClassSpace::current().methodNames.intern(name);
    uint16_t code = DescriptorCodec::encodeMethod(descriptor);
    const MethodInfo* m = MethodLookup::findDeclared(cls, static_cast<SymbolId>(id), code);
    EXPECT_NE(m, nullptr) << name << descriptor;
    return m;
  }
};

TEST_F(ClassPreparationTest, EveryLibraryClassPreparesAndKernelLayoutsHold) {
  loadClassLibrary();
  ClassSpace::Current current(rom);
  ASSERT_GT(libraryClasses.size(), 30u);
  for (size_t i = 0; i < libraryClasses.size(); i++) {
    ClassDescriptor* c = libraryClass(libraryClasses[i].c_str());
    ASSERT_NE(c, nullptr);
    // Ids follow the sorted name list, so the class at index i has the id kFirstRomClass + i. A
    // change to the sorting or to predeclaring would shift them.
    EXPECT_EQ(c->classId, static_cast<int>(type::kFirstRomClass + i)) << libraryClasses[i];
    EXPECT_TRUE(c->flags & cls::kPrepared);
    EXPECT_TRUE(c->flags & cls::kRom);
    EXPECT_EQ(ClassLinker::buildMethodTables(c), std::nullopt) << libraryClasses[i];
    // Abstract classes too: a loaded subclass copies their hidden methods' slots.
    EXPECT_EQ(c->vtable != nullptr, !(c->flags & cls::kInterface)) << libraryClasses[i];
  }

  ClassDescriptor* object = libraryClass("java.lang.Object");
  EXPECT_EQ(object->superclass, nullptr);
  EXPECT_EQ(object->instanceSize, obj::kFirstField);
  // The three slots are those of hashCode, equals and toString. A final method such as getClass
  // cannot be overridden, so it takes no slot and shows -1.
  EXPECT_EQ(object->vtableLength, 3);
  EXPECT_EQ(method(object, "hashCode", "()I")->slot, vt::kSlotHashCode);
  EXPECT_EQ(method(object, "equals", "(Ljava.lang.Object;)Z")->slot, vt::kSlotEquals);
  EXPECT_EQ(method(object, "toString", "()Ljava.lang.String;")->slot, vt::kSlotToString);
  EXPECT_EQ(method(object, "getClass", "()Ljava.lang.Class;")->slot, -1);  // final
  // The fixture's bindNative answers 0x1000 for every native method, so this value shows that
  // binding took place.
  EXPECT_EQ(method(object, "getClass", "()Ljava.lang.Class;")->code, 0x1000u);  // native: bound to its C function

  // java.lang.Class is the descriptor and java.lang.String the kernel's string.
  ClassDescriptor* klass = libraryClass("java.lang.Class");
  // Compiled Java code reads these fields at the offsets the linker gives them, while C++ code
  // uses the cls:: constants for the same memory. Reordering the fields on one side alone breaks
  // the match.
  const struct { const char* field; int offset; } classFields[] = {
      {"flags", cls::kFlags},         {"name", cls::kName},           {"superclass", cls::kSuperclass},
      {"interfaces", cls::kInterfaces}, {"instanceSize", cls::kInstanceSize}, {"depth", cls::kDepth},
      {"vtableLength", cls::kVTableLength}, {"vtable", cls::kVTable}, {"constructor", cls::kConstructor},
      {"staticInit", cls::kStaticInit}, {"classId", cls::kClassId},   {"feature", cls::kFeature},
      {"initState", cls::kInitState}, {"methodCount", cls::kMethodCount}, {"fieldCount", cls::kFieldCount},
  };
  for (const auto& f : classFields) EXPECT_EQ(offsetOf(klass, f.field), f.offset) << f.field;
  EXPECT_EQ(klass->instanceSize, cls::kRecords);
  ClassDescriptor* string = libraryClass("java.lang.String");
  EXPECT_EQ(offsetOf(string, "value"), str::kValue);
  EXPECT_EQ(offsetOf(string, "next"), str::kNext);
  EXPECT_EQ(offsetOf(string, "inRom"), str::kInRom);
  EXPECT_EQ(string->instanceSize, str::kInstanceSize);

  // Statics: one area, the reference words first.
  for (const std::string& name : libraryClasses) {
    for (const KniFieldID& f : ClassInfo::of(libraryClass(name.c_str()))->fields) {
      // Instance fields have no place in the static area, and inlined constants have no storage at
      // all, so neither has an address to check.
      if (!f.isStatic() || (f.access & fieldflag::kInlinedConstant)) continue;
      // A static field's offset member holds an absolute address. It is turned back into a
      // position in the static area, and a negative result means the address lies outside it.
      int64_t offset = memory.staticAreaOffset(reinterpret_cast<void*>(static_cast<uintptr_t>(f.offset)));
      ASSERT_GE(offset, 0) << name;
      // The comparison works both ways: a reference must lie below referenceBytes() and a
      // primitive must lie at or above it.
      EXPECT_EQ(offset < static_cast<int64_t>(memory.referenceBytes()), !type::isPrimitive(f.type)) << name;
    }
  }

  // Throwable: toString reuses Object's slot, its own methods follow.
  ClassDescriptor* throwable = libraryClass("java.lang.Throwable");
  // Object fills slots 0 to 2, so the first new method of a direct subclass gets slot 3.
  EXPECT_EQ(method(throwable, "getMessage", "()Ljava.lang.String;")->slot, 3);
  EXPECT_EQ(method(throwable, "printStackTrace", "()V")->slot, 4);
  EXPECT_TRUE(libraryClass("java.lang.StackOverflowError")->flags & cls::kThrowable);
  EXPECT_EQ(libraryClass("java.lang.StackOverflowError")->depth, 5);
}

TEST_F(ClassPreparationTest, FixturesGetTheExpectedSlotsOffsetsAndTables) {
  loadClassLibrary();
  // runtimeSpace() builds on the ROM symbols collected so far, so it has to come after
  // loadClassLibrary().
  ClassSpace::Current current(runtimeSpace());
  ClassDescriptor* box = fixture("fixtures.shapes.Box");
  ClassDescriptor* crate = fixture("fixtures.other.Crate");
  ClassDescriptor* sealed = fixture("fixtures.shapes.Sealed");
  ASSERT_TRUE(box && crate && sealed);
  // AbstractShape is not loaded by name here. Loading Box defined it as the superclass, so the
  // registry already knows it.
  ClassDescriptor* shape = ClassRegistry::findByName("fixtures.shapes.AbstractShape", true);
  ClassDescriptor* object = libraryClass("java.lang.Object");
  EXPECT_LT(box->classId, 0);

  // AbstractShape: scale 12, owner 16; area 3, name 4, packageOnly 5, callPackageOnly 6.
  EXPECT_EQ(offsetOf(shape, "scale"), 12);
  EXPECT_EQ(offsetOf(shape, "owner"), 16);
  EXPECT_EQ(shape->vtableLength, 7);
  // The mark sits on the superclass's method and is set by loading a subclass that overrides it,
  // so this check needs Box or Crate loaded first.
  EXPECT_TRUE(method(shape, "area", "()I")->is(methodflag::kOverridden));
  // Box: byte 20, int 24, byte 28, String 32, long 40; size 48.
  const struct { const char* field; int offset; } boxFields[] = {
      {"first", 20}, {"width", 24}, {"second", 28}, {"label", 32}, {"big", 40}};
  // Fields keep their order and are padded to their own size. AbstractShape ends at 20, so first
  // takes byte 20, width moves from 21 up to 24, second takes 28, label moves from 29 to 32, and
  // big moves from 36 to 40 and ends at 48.
  for (const auto& f : boxFields) EXPECT_EQ(offsetOf(box, f.field), f.offset) << f.field;
  EXPECT_EQ(box->instanceSize, 48);
  EXPECT_EQ(box->depth, 2);
  // The field queries read a loaded class's field objects, then its superclasses'.
  ClassDescriptor* string = libraryClass("java.lang.String");
  // A reference field's type is the id of its declared class, here a ROM id, while a primitive
  // field gives its type constant.
  EXPECT_EQ(ClassMembers::instanceFieldType(box, 32), string->classId);
  EXPECT_EQ(ClassMembers::instanceFieldType(box, 40), type::kLong);
  EXPECT_EQ(ClassMembers::instanceFieldType(box, 16), object->classId);  // AbstractShape.owner
  // Byte 44 is the second half of the long at 40. Only the first byte of a field identifies it, so
  // the answer is -1.
  EXPECT_EQ(ClassMembers::instanceFieldType(box, 44), -1);
  // Static fields are looked up by the address of their storage, which is what offsetOf returns
  // for them.
  EXPECT_EQ(ClassMembers::staticFieldType(static_cast<uint32_t>(offsetOf(box, "last"))), box->classId);
  EXPECT_EQ(ClassMembers::staticFieldType(static_cast<uint32_t>(offsetOf(box, "created"))), type::kInt);

  // A slot of -1 means the method has no vtable entry and is not called through the table.
  // Overriding needs access as well as an equal name and descriptor: Box shares AbstractShape's
  // package and takes over slot 5, whereas Crate cannot see packageOnly and gets the new slot 7.
  const struct { ClassDescriptor* cls; const char* name; const char* descriptor; int slot; } slots[] = {
      {box, "area", "()I", 3},            {box, "packageOnly", "()I", 5},   // same package: overrides
      {box, "volume", "()I", 7},          {box, "hashCode", "()I", 8},      // slot 0 is never taken over
      {box, "hidden", "()I", -1},         {box, "fixed", "()I", -1},        // private, final
      {box, "<init>", "()V", -1},         {crate, "area", "()I", 3},
      {crate, "packageOnly", "()I", 7},   // another package: a new slot
      {crate, "toString", "()Ljava.lang.String;", 2},
      {sealed, "twice", "(I)I", -1},
  };
  for (const auto& s : slots) EXPECT_EQ(method(s.cls, s.name, s.descriptor)->slot, s.slot) << s.name;
  // Seven slots come from AbstractShape, and volume and hashCode add slots 7 and 8.
  EXPECT_EQ(box->vtableLength, 9);

  // Static storage: none for the final constants, a word for each of the others.
  EXPECT_EQ(ClassInfo::of(box)->staticDataSize, 4);
  // References are counted apart from the other data: last is the one reference, and the int
  // created accounts for the 4 bytes of staticDataSize.
  EXPECT_EQ(ClassInfo::of(box)->staticRefCount, 1);

  // The vtable pointers read below are filled in here. A run-time class that cannot be
  // instantiated gets no vtable, unlike an abstract library class, which does get one.
  for (ClassDescriptor* c : {box, crate, sealed, shape}) EXPECT_EQ(ClassLinker::buildMethodTables(c), std::nullopt);
  EXPECT_EQ(sealed->vtable, nullptr);  // constructors all private
  EXPECT_EQ(shape->vtable, nullptr);   // abstract
  ASSERT_NE(box->vtable, nullptr);
  VTable* v = box->vtable;
  EXPECT_EQ(v->klass, box);
  EXPECT_EQ(vtableSizeWord(v), 48u);
  // Ancestors are indexed by depth: AbstractShape is at 1, Box itself at 2, and an index past the
  // class's own depth gives null.
  EXPECT_EQ(vtableAncestor(v, 1), shape);
  EXPECT_EQ(vtableAncestor(v, 2), box);
  EXPECT_EQ(vtableAncestor(v, 3), nullptr);
  EXPECT_NE(vtableAncestor(v, 1), object);

  // Reference map, read downward: the superclass's owner first, then label.
  const int16_t* map = referenceMapStart(v);
  EXPECT_EQ(vt::mappedOffset(map[0]), 16);
  EXPECT_EQ(vt::mappedOffset(map[-1]), 32);
  EXPECT_EQ(map[-2], -4);

  std::vector<const MethodInfo*> vtable = ClassLinker::vtableMethods(box);
  // Box.hashCode has slot 8 as its own, yet entry 0 must hold it too. Otherwise a call through
  // Object's slot would miss the override.
  EXPECT_EQ(vtable[vt::kSlotHashCode], method(box, "hashCode", "()I"));
  EXPECT_EQ(vtable[8], method(box, "hashCode", "()I"));
  EXPECT_EQ(vtable[4], method(shape, "name", "()Ljava.lang.String;"));
  EXPECT_EQ(vtable[5], method(box, "packageOnly", "()I"));
  std::vector<const MethodInfo*> crateSlots = ClassLinker::vtableMethods(crate);
  EXPECT_EQ(crateSlots[5], method(shape, "packageOnly", "()I"));  // keeps the superclass's code
  EXPECT_EQ(crateSlots[7], method(crate, "packageOnly", "()I"));

  // Interface tables: Shape (from the superclass and again through Solid) once.
  std::vector<std::string> tables;
  // The list is compared in order, so this fails on a duplicate or missing interface and also on a
  // changed sequence.
  for (InterfaceTable* t = v->interfaces; t != nullptr; t = t->next) tables.emplace_back(Linker::nameOf(t->iface));
  EXPECT_EQ(tables, (std::vector<std::string>{"fixtures.shapes.Solid", "fixtures.shapes.Shape",
                                              "fixtures.shapes.Named"}));
  ClassDescriptor* solid = ClassRegistry::findByName("fixtures.shapes.Solid", true);
  // The result is indexed by the interface's own method numbers, not by Box's slots: volume is
  // entry 0 for Solid but slot 7 in Box.
  EXPECT_EQ(ClassLinker::interfaceMethods(box, solid)[0], method(box, "volume", "()I"));
  EXPECT_EQ(solid->depth, 0);
  // Solid counts only the method it declares. Those of Shape are reached through Shape's own
  // table.
  EXPECT_EQ(solid->vtableLength, 1);
}

// A reference field behind 5,000 longs of a superclass lies beyond 32 KB:
// its class's map holds it and the collector's walk finds it there. One
// beyond the 128 KB a map entry reaches fails that class alone, saying so.
TEST_F(ClassPreparationTest, ReferenceFieldsFarIntoAnObjectAreMapped) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  std::map<std::string, testing::ClassFileBuilder::Bytes> files;
  auto constructor = [](testing::ClassFileBuilder& b, const std::string& super) {
    // The generated constructor calls the superclass's constructor and returns. The constant pool
    // index of that call is written as two bytes, high byte first.
    int init = b.methodRef(super, b.nameAndType("<init>", "()V"));
    b.method(0x1, "<init>", "()V", {b.code(1, 1, {0x2a, 0xb7, static_cast<uint8_t>(init >> 8), static_cast<uint8_t>(init), 0xb1})});
  };
  auto longs = [&](const std::string& name, int count) {
    testing::ClassFileBuilder b;
    // The running number keeps the field names distinct, since a class file may not declare two
    // fields with the same name and descriptor.
    for (int i = 0; i < count; i++) b.field(0x1, "l" + std::to_string(i), "J");
    constructor(b, "java/lang/Object");
    files[name] = b.build(name, "java/lang/Object");
  };
  auto withReference = [&](const std::string& name, const std::string& super) {
    testing::ClassFileBuilder b;
    b.field(0x1, "far", "Ljava/lang/Object;");
    constructor(b, super);
    files[name] = b.build(name, super);
  };
  // Longs start at 16, the first multiple of 8 after the 12-byte header. 5000 of them end at 16 +
  // 40000 = 40016, where t.Far's reference goes; 16400 of them end at 16 + 131200 = 131216, past
  // what a map can hold.
  longs("t/Longs", 5000);
  withReference("t/Far", "t/Longs");
  longs("t/Huge", 16400);
  withReference("t/TooFar", "t/Huge");
  ClassPathLoader loader([&](std::string_view name, std::vector<uint8_t>* bytes) {
    std::string slashed(name);
    // The loader asks with dots, while the files are stored under the slashed names used inside
    // class files.
    std::replace(slashed.begin(), slashed.end(), '.', '/');
    auto it = files.find(slashed);
    // Only the generated classes are served here, the superclasses t.Longs and t.Huge among them.
    // java.lang.Object is already known from the library.
    if (it == files.end()) return false;
    *bytes = it->second;
    return true;
  });

  ClassPathLoader::Result far = loader.load("t.Far");
  ASSERT_FALSE(far.error) << far.error->message;
  ASSERT_EQ(ClassLinker::buildMethodTables(far.cls), std::nullopt);
  int32_t offset = offsetOf(far.cls, "far");
  EXPECT_GT(offset, 40000);
  // A zeroed buffer stands for an instance. The walk needs only the vtable pointer, through which
  // it finds the reference map, so no constructor has to run.
  std::vector<uint8_t> object(static_cast<size_t>(far.cls->instanceSize + 8), 0);
  auto* o = reinterpret_cast<ObjectHeader*>(object.data());
  o->vtable = far.cls->vtable;
  std::vector<int32_t> slots;
  // The walk passes the address of each slot, not its contents, so the field is reported although
  // it holds null. Subtracting the buffer's start gives the field's offset.
  forEachReferenceSlot(o, [&](ObjectHeader** slot) {
    slots.push_back(static_cast<int32_t>(reinterpret_cast<uint8_t*>(slot) - object.data()));
  });
  EXPECT_EQ(slots, std::vector<int32_t>{offset});

  ClassPathLoader::Result tooFar = loader.load("t.TooFar");
  // The failure comes from load itself, before any method table is built. The limit 131068 is 128
  // KB less one 4-byte word, and the field would lie at 131216.
  ASSERT_TRUE(tooFar.error);
  std::string message = tooFar.error->message;
  EXPECT_EQ(message.rfind("class too large: a reference field at byte 1312", 0), 0u) << message;
  EXPECT_NE(message.find(", beyond the 131068 an object's map reaches, in t.TooFar"), std::string::npos) << message;
}

TEST_F(ClassPreparationTest, CleanupClassesReserveTheListLinkOnce) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  ClassDescriptor* resource = fixture("fixtures.other.Resource");
  ClassDescriptor* tagged = fixture("fixtures.other.Resource$Tagged");
  ASSERT_TRUE(resource && tagged);
  EXPECT_TRUE(resource->flags & cls::kCleanup);
  EXPECT_TRUE(tagged->flags & cls::kCleanup);
  // handle 12, state 16, the link at 20; Tagged's tag after it.
  EXPECT_EQ(offsetOf(resource, "state"), 16);
  EXPECT_EQ(resource->instanceSize, 24);
  // Tagged inherits the link at 20 and only adds its tag at 24. If it reserved a second link, its
  // size would be 32 instead of 28.
  EXPECT_EQ(offsetOf(tagged, "tag"), 24);
  EXPECT_EQ(tagged->instanceSize, 28);
  EXPECT_FALSE(libraryClass("java.lang.Object")->flags & cls::kCleanup);
}

TEST_F(ClassPreparationTest, ArrayClassesUseObjectsMethodsAndTheirElementSize) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  ClassDescriptor* longs = Linker::findClass("[J", false, false);
  ClassDescriptor* strings = Linker::findClass("[Ljava.lang.String;", false, false);
  for (ClassDescriptor* c : {longs, strings}) ASSERT_EQ(ClassLinker::buildMethodTables(c), std::nullopt);
  // An ordinary class has its plain instance size in this word, 48 for Box, whereas both array
  // classes have the top bit set.
  EXPECT_EQ(vtableSizeWord(longs->vtable), 0x80000003u);
  EXPECT_EQ(vtableSizeWord(strings->vtable), 0x80000102u);
  // An array class sits directly below Object, so it is its own ancestor at depth 1.
  EXPECT_EQ(vtableAncestor(strings->vtable, 1), strings);
  ClassDescriptor* object = libraryClass("java.lang.Object");
  EXPECT_EQ(strings->vtableLength, object->vtableLength);
  EXPECT_EQ(ClassLinker::vtableMethods(strings)[vt::kSlotHashCode], method(object, "hashCode", "()I"));
}

TEST_F(ClassPreparationTest, EveryBytecodeOfEveryMethodDecodesToTheEnd) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  std::vector<std::string> fixtures = classFilesUnder(VYLO_TEST_CLASSES_DIR);
  for (const std::string& name : fixtures) ASSERT_NE(fixture(name.c_str()), nullptr);
  int methods = 0;
  for (const std::string& name : libraryClasses) {
    for (const MethodInfo& m : ClassInfo::of(libraryClass(name.c_str()))->methods) {
      int pc = 0, length = static_cast<int>(m.bytecode.size());
      while (pc < length) {
        // The position is passed along with the bytes because switch instructions are padded
        // according to where they start. The assertion on n also stops the loop from standing
        // still on a length of 0.
        int n = bc::instructionLength(m.bytecode.data(), length, pc);
        ASSERT_GT(n, 0) << name << " at " << pc << " " << bc::mnemonic(m.bytecode[pc]);
        pc += n;
      }
      // Landing exactly on the end shows that no instruction runs past the method. A method
      // without bytecode passes at once with both values 0.
      EXPECT_EQ(pc, length);
      methods++;
    }
  }
  EXPECT_GT(methods, 100);
  EXPECT_EQ(bc::mnemonic(bc::new_), "new");
  EXPECT_EQ(bc::info(bc::invokeinterface).length, 5);
}

TEST_F(ClassPreparationTest, ServedClassesKeepSortedRecordsThatFieldLookupsRead) {
  loadClassLibrary();
  ClassSpace::Current current(rom);
  ClassDescriptor* thread = libraryClass("java.lang.Thread");
  // The kServedApi flag decides whether records are made, so it has to be set before the second
  // call.
  EXPECT_TRUE(memberRecordsOf(thread).methods.empty());  // not marked as served yet
  thread->flags |= cls::kServedApi;
  MemberRecords threadRecords = memberRecordsOf(thread);
  std::vector<std::string> names;
  for (const MethodRecord& r : threadRecords.methods) {
    EXPECT_TRUE(r.flags & method::kVisibleOutsidePackage);
    // names runs parallel to the method records, so a position found in it can be used as an index
    // into them.
    names.push_back(ClassSpace::current().methodName(r.nameId));
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::count(names.begin(), names.end(), "<init>"), 4);
  EXPECT_EQ(std::count(names.begin(), names.end(), "create"), 0);  // private
  const MethodRecord& interrupt = threadRecords.methods[std::find(names.begin(), names.end(), "interrupt") - names.begin()];
  EXPECT_EQ(interrupt.flags & method::kNativeCall, method::kNativeCall);
  EXPECT_EQ(interrupt.code, 0x1000u);
  // A private field keeps its record and its position but has name id 0, so a lookup by name
  // cannot reach it.
  EXPECT_EQ(threadRecords.fields[3].nameId, 0);  // the private vmThread keeps no name

  // A descriptor laid out with its records, as the image holds it.
  ClassDescriptor* longClass = libraryClass("java.lang.Long");
  longClass->flags |= cls::kServedApi;
  MemberRecords records = memberRecordsOf(longClass);
  // Descriptor, method records and field records share one block, with 16 bytes for each record.
  size_t bytes = sizeof(ClassDescriptor) + 16 * (records.methods.size() + records.fields.size());
  auto* laid = static_cast<ClassDescriptor*>(memory.allocatePermanent(bytes));
  *laid = *longClass;
  // The counts are set before methods() and fields() are asked for addresses, because both arrays
  // lie in the same block and where one starts depends on the length of the other.
  laid->methodCount = static_cast<uint16_t>(records.methods.size());
  laid->fieldCount = static_cast<uint16_t>(records.fields.size());
  std::memcpy(const_cast<MethodRecord*>(laid->methods()), records.methods.data(), 16 * records.methods.size());
  std::memcpy(const_cast<FieldRecord*>(laid->fields()), records.fields.data(), 16 * records.fields.size());
  SymbolId maxValue = static_cast<SymbolId>(ClassSpace::current().fieldNames.intern("MAX_VALUE"));
  int32_t at = ClassMembers::fieldOffset(laid, maxValue, type::kLong, true);
  ASSERT_NE(at, -1);
  const uint32_t* words = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(at));
  // The offset of a static field is an address, read here directly. Long.MAX_VALUE is
  // 0x7fffffffffffffff, and the low word comes first in memory, the reverse of the order in a
  // field object.
  EXPECT_EQ(words[0], 0xffffffffu);
  EXPECT_EQ(words[1], 0x7fffffffu);
  const KniFieldID* id = ClassMembers::fieldID(laid, maxValue, type::kLong);
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->value, 0x7fffffffu);  // high word first in a field object
  EXPECT_EQ(id->value2, 0xffffffffu);
  SymbolId value = static_cast<SymbolId>(ClassSpace::current().fieldNames.intern("value"));
  EXPECT_EQ(ClassMembers::fieldOffset(laid, value, type::kLong, false), -1);  // private: no name kept
  uint16_t toString = DescriptorCodec::encodeMethod("(JI)Ljava.lang.String;");
  SymbolId toStringName = static_cast<SymbolId>(ClassSpace::current().methodNames.intern("toString"));
  const MethodInfo* view = MethodLookup::findDeclared(laid, toStringName, toString);
  ASSERT_NE(view, nullptr);
  // The descriptor copied here is answered from its records, and fromRecord tells such a method
  // from one parsed out of a class file. This toString is static, so it has no slot.
  EXPECT_TRUE(view->fromRecord);
  EXPECT_EQ(view->slot, -1);
}

TEST_F(ClassPreparationTest, MethodsAreFoundByCodeAddressWholeOrInPieces) {
  loadClassLibrary();
  ClassSpace::Current current(rom);
  auto* run = const_cast<MethodInfo*>(method(libraryClass("java.lang.Thread"), "run", "()V"));
  run->code = 0x20000;
  run->size = 0x40;
  // The range includes its start and excludes its end: 0x20000 plus size 0x40 covers addresses up
  // to 0x2003f, so 0x20040 and 0x1fffc both miss.
  EXPECT_EQ(MethodLookup::methodNameAt(0x20010), "java.lang.Thread.run");
  EXPECT_EQ(MethodLookup::methodNameAt(0x20040), std::nullopt);
  EXPECT_EQ(MethodLookup::methodNameAt(0x1fffc), std::nullopt);

  auto* length = const_cast<MethodInfo*>(method(libraryClass("java.lang.String"), "length", "()I"));
  // The piece table is shared state, so it is emptied before pieces are added.
  MethodLookup::resetCodePieces();
  MethodLookup::addCodePiece(0x100, 0x110);  // someone else's
  length->access |= methodflag::kCodeInPieces;
  // With kCodeInPieces set, size no longer holds a byte count but the value addCodePiece returned
  // for the method's first piece. The pieces that follow belong to the same method until the 0, 0
  // entry ends the list.
  length->size = static_cast<uint16_t>(MethodLookup::addCodePiece(0x30000, 0x30020));
  MethodLookup::addCodePiece(0x50000, 0x50010);
  MethodLookup::addCodePiece(0, 0);
  // Offsets run on across pieces: the first is 0x20 bytes long and the address is 4 bytes into the
  // second, which gives 0x24. Address 0x100 lies in a piece added before the method's first, so it
  // gives -1.
  EXPECT_EQ(MethodLookup::codeOffset(*length, 0x50004), 0x24);
  EXPECT_EQ(MethodLookup::codeOffset(*length, 0x100), -1);
  EXPECT_EQ(MethodLookup::findByAddress(0x50008), length);
}

}  // namespace
}  // namespace vylo
