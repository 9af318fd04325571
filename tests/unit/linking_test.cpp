// Descriptor codes, class lookup and array classes, linking-error texts,
// resolution of constant-pool references and the checks of preparation.
#include "classes/linker.h"

#include <gtest/gtest.h>

#include <map>

#include "classes/constant_pool.h"
#include "classes/descriptor_codec.h"
#include "classes/descriptors.h"
#include "compiler/classfile/class_linker.h"
#include "tests/unit/class_file_builder.h"
#include "tests/unit/class_space_fixture.h"

namespace vylo {
namespace {

using testing::ClassFileBuilder;
using Bytes = ClassFileBuilder::Bytes;

// Class files are built in memory into `files`, keyed by dotted name, and reach the class space
// only when a test calls load or a loading class needs them as a supertype. Lookups and
// resolutions then run against that shared space, so the order of loads within a test matters.
class LinkingTest : public testing::ClassSpaceTest {
 protected:
  void SetUp() override {
    loadClassLibrary();
    current = std::make_unique<ClassSpace::Current>(runtimeSpace());
  }
  // Leaves the class space before the base fixture and its members are torn down.
  void TearDown() override { current.reset(); }

  // Each call makes a fresh loader, so whatever a later load still knows, such as an earlier
  // failure, is kept outside the loader. A name absent from `files` answers false, which surfaces
  // as "class not found".
  ClassPathLoader::Result load(const std::string& name) {
    ClassPathLoader loader([this](std::string_view n, std::vector<uint8_t>* bytes) {
      auto it = files.find(std::string(n));
      if (it == files.end()) return false;
      *bytes = it->second;
      return true;
    });
    return loader.load(name);
  }

  // A class with a constructor, the given members and a superclass.
  void addClass(const std::string& dotted, const std::string& super, std::function<void(ClassFileBuilder&)> members,
                uint32_t access = 0x21, std::vector<std::string> interfaces = {}) {
    ClassFileBuilder b;
    // The constructor goes in first, so a class's own members start at index 1 of its method list.
    // Interfaces (bit 0x200) get none.
    if (!(access & 0x200)) b.method(1, "<init>", "()V", {b.returnCode()});
    if (members) members(b);
    // Only the class's own name is converted; the superclass and interfaces must be passed with
    // slashes already.
    std::string slashed = dotted;
    std::replace(slashed.begin(), slashed.end(), '.', '/');
    ClassFileBuilder::Header h;
    h.access = access;
    files[dotted] = b.build(slashed, super, h, interfaces);
  }

  // Gives the message of the linking error the body raised. "no error" stays distinct from an
  // empty message, which a bare NoClassDefFoundError has.
  std::string errorOf(std::function<void()> body) {
    LinkStatus status = guard(body);
    return status ? status->message : "no error";
  }

  std::map<std::string, Bytes> files;
  std::unique_ptr<ClassSpace::Current> current;
};

TEST_F(LinkingTest, DescriptorCodesInlineShortRunsAndInternLongOnes) {
  // Under a top nibble of f, up to three types are read from the low nibble up: (II)V is a, a, d,
  // giving 0xfdaa. A shorter run ends with e, as in ()I = 0xf0ea, but void needs no end mark since
  // it can only be the return type.
  const struct { const char* descriptor; uint16_t code; } inline_[] = {
      {"()V", 0xf00d}, {"(II)V", 0xfdaa}, {"()J", 0xf0eb}, {"()I", 0xf0ea},
      {"()Ljava.lang.String;", 0xf0e1}, {"(Ljava.lang.Object;)Z", 0xfe40}, {"(II)I", 0xfaaa},
  };
  for (const auto& c : inline_) EXPECT_EQ(DescriptorCodec::encodeMethod(c.descriptor), c.code) << c.descriptor;
  // Four types, a a a d, do not fit three nibbles, so the descriptor is interned. Its code stays
  // below 0xf000, where it cannot be mistaken for an inline one, and the same text gives the same
  // code again.
  uint16_t three = DescriptorCodec::encodeMethod("(III)V");
  EXPECT_NE(three, 0);
  EXPECT_LT(three, 0xf000);
  EXPECT_EQ(DescriptorCodec::encodeMethod("(III)V"), three);
  EXPECT_EQ(DescriptorCodec::printSignature(three), "(III)V");

  DescriptorCodec::Decoder v(0xf00d);
  EXPECT_EQ(v.next(), tc::kVoid);
  DescriptorCodec::Decoder i(0xf0ea);
  EXPECT_EQ(i.next(), type::kInt);
  EXPECT_EQ(i.next(), tc::kEnd);

  uint16_t code = DescriptorCodec::encodeMethod("(Ljava.lang.String;[I)V");
  EXPECT_EQ(DescriptorCodec::printSignature(code), "(Ljava.lang.String;[I)V");
  EXPECT_EQ(DescriptorCodec::printSignature(DescriptorCodec::encodeMethod("([[JLjava.lang.Thread;)[C")),
            "([[JLjava.lang.Thread;)[C");
  // Ids without a class: the lookup-failure marker -0x8000 and the id 0xeff,
  // far beyond the ROM's classes.
  auto packed = [](std::string bytes) {
    // Interns raw packed bytes, bypassing the encoder, to reach ids that no class name would
    // produce.
    return static_cast<uint16_t>(ClassSpace::current().descriptors.intern(bytes));
  };
  // The explicit length is needed because the bytes contain a zero. Read low nibble first they are
  // f f, then 8 0 0 0 for the id 0x8000, then d for void.
  EXPECT_EQ(DescriptorCodec::printSignature(packed(std::string("\xff\x08\x00\x0d", 4))), "(Lcom.vylo.BAD_CLASS;)V");
  // The shorter escape: one f, then the three nibbles e f f as the id, then void.
  EXPECT_EQ(DescriptorCodec::printSignature(packed(std::string("\xef\xff\x0d", 3))), "(Lcom.vylo.UNKNOWN_CLASS;)V");
  // Longs and doubles take two words and the return type is not counted: 2 + 1 + 2 + 1 = 6.
  EXPECT_EQ(DescriptorCodec::argumentWords(DescriptorCodec::encodeMethod("(JIDLjava.lang.Object;)J")), 6);
}

TEST_F(LinkingTest, ALoadedClassIdIsWrittenInTheLongEscape) {
  ClassDescriptor* cls = nullptr;
  // With the last argument true, a name whose class has not been read gets a placeholder instead
  // of an error. Loaded ids count down from -1, so the fifth is -5.
  for (int n = 1; n <= 5; n++) cls = Linker::findClass("a.C" + std::to_string(n), false, true);
  ASSERT_EQ(cls->classId, -5);
  uint16_t code = DescriptorCodec::encodeMethod("(La.C5;)V");
  std::string packed;
  ASSERT_TRUE(ClassSpace::current().descriptors.text(code, &packed));
  // -5 is 0xfffb in 16 bits. Its nibbles follow the two escape nibbles highest first, while each
  // byte is filled from its low half, hence 0xbf for f, b.
  EXPECT_EQ(packed, std::string("\xff\xff\xbf\x0d"));  // 15 15 F F F B, then void
  DescriptorCodec::Decoder d(code);
  EXPECT_EQ(d.next(), -5);
  EXPECT_EQ(d.next(), tc::kVoid);
  EXPECT_EQ(DescriptorCodec::printSignature(code), "(La.C5;)V");
  EXPECT_EQ(DescriptorCodec::printSignature(DescriptorCodec::encodeMethod("(La.C5;La.C5;)V")), "(La.C5;La.C5;)V");
}

TEST_F(LinkingTest, ArrayClassesAreMadeElementFirstAndFoundAgain) {
  ClassDescriptor* element = Linker::findClass("a.B", false, true);
  // Asking for the outer array makes the inner one first, which is why the ids below run element,
  // once, twice. An array class keeps its element class in `superclass`.
  ClassDescriptor* twice = Linker::findClass("[[La.B;", false, true);
  ClassDescriptor* once = ClassRegistry::findByName("[La.B;", true);
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(once->classId, element->classId - 1);
  EXPECT_EQ(twice->classId, element->classId - 2);
  EXPECT_EQ(twice->superclass, once);
  EXPECT_EQ(once->superclass, element);
  EXPECT_EQ(once->instanceSize, cls::kStateRegistered);  // its element is only a placeholder
  EXPECT_EQ(once->flags, 0x2c80410u);
  EXPECT_EQ(Linker::findClass("[[La.B;", false, true), twice);

  ClassDescriptor* ints = Linker::findClass("[I", false, false);
  EXPECT_EQ(ints->superclass->classId, type::kInt);
  EXPECT_EQ(ints->instanceSize, cls::kArrayClassSize);
  EXPECT_EQ(ints->flags & cls::kPublic, cls::kPublic);
  EXPECT_EQ(Linker::findClass("[I", false, false), ints);  // one class, however often it is looked up
  EXPECT_EQ(Linker::findClass("[[I", false, false)->superclass, ints);

  // Arrays are covariant in their reference elements only.
  auto array = [](const char* name) { return Linker::findClass(name, false, false); };
  // The target comes first and the source second. An int[][] passes as Object[] because its
  // elements, int[], are objects; an int[] does not, its elements being primitive.
  EXPECT_TRUE(Descriptors::isAssignable(array("[Ljava.lang.Object;"), array("[Ljava.lang.String;")));
  EXPECT_TRUE(Descriptors::isAssignable(array("[Ljava.lang.Object;"), array("[[I")));
  EXPECT_TRUE(Descriptors::isAssignable(Linker::objectClass(), ints));
  EXPECT_FALSE(Descriptors::isAssignable(array("[Ljava.lang.String;"), array("[Ljava.lang.Object;")));
  EXPECT_FALSE(Descriptors::isAssignable(array("[Ljava.lang.Object;"), ints));
  EXPECT_FALSE(Descriptors::isAssignable(array("[J"), ints));
  EXPECT_EQ(Linker::makeArrayClass("[", false, true), nullptr);
  // No primitive type is called X. No link context is open here, so nothing follows "in ".
  EXPECT_EQ(errorOf([] { Linker::findClass("[X", false, true); }), "class format error in ");
  // The second argument decides how an absent class is answered: false raises the error, true
  // gives null.
  EXPECT_EQ(errorOf([] { Linker::findClass("no.Such", false, false); }), "class not found: no.Such");
  EXPECT_EQ(Linker::findClass("no.Such", true, false), nullptr);
}

TEST_F(LinkingTest, ArrayClassesFollowTheirElementsState) {
  // Arrays of t.B met before t.B's class file is read.
  ClassDescriptor* array = Linker::findClass("[Lt.B;", false, true);
  ClassDescriptor* nested = Linker::findClass("[[Lt.B;", false, true);
  ASSERT_EQ(array->instanceSize, cls::kStateRegistered);
  addClass("t.B", "java/lang/Object", {});
  ClassFileBuilder user;
  int cast = user.classRef("[Lt/B;");
  int nestedCast = user.classRef("[[Lt/B;");
  user.method(1, "<init>", "()V", {user.returnCode()});
  files["t.User"] = user.build("t/User", "java/lang/Object");
  ASSERT_FALSE(load("t.B").error);
  EXPECT_EQ(array->instanceSize, cls::kArrayClassSize);
  EXPECT_EQ(nested->instanceSize, cls::kArrayClassSize);
  // Differs from a placeholder's array flags, 0x2c80410, only in the public bit.
  EXPECT_EQ(array->flags, 0x2c80411u);  // public like its element now
  ClassPathLoader::Result r = load("t.User");
  ASSERT_FALSE(r.error) << r.error->message;
  ConstantPool& pool = *ClassInfo::of(r.cls)->pool;
  // Resolving the constant-pool entry must find the array made before the load, not create a
  // second class of the same name.
  EXPECT_EQ(errorOf([&] { EXPECT_EQ(pool.resolveClass(cast, false), array); }), "no error");
  EXPECT_EQ(errorOf([&] { EXPECT_EQ(pool.resolveClass(nestedCast, false), nested); }), "no error");

  // An element that fails takes its arrays with it.
  ClassDescriptor* broken = Linker::findClass("[Lt.Bad;", false, true);
  addClass("t.Bad", "t/Missing", {});
  EXPECT_EQ(load("t.Bad").error->message, "class not found: t.Missing");
  EXPECT_TRUE(Linker::hasFailed(broken));
  EXPECT_EQ(errorOf([] { Linker::findClass("[Lt.Bad;", false, true); }), "class not found: t.Missing");
}

TEST_F(LinkingTest, ErrorTextsNameTheClassAndMethodBeingLinked) {
  SymbolId run = static_cast<SymbolId>(ClassSpace::current().methodNames.intern("run"));
  {
    // The scope supplies the "(used in ...)" suffix and ends with the block, so each block sees
    // its own context and the last check, outside both, gets no suffix.
    LinkContextScope context("c.D", run);
    std::string signature = DescriptorCodec::printSignature(DescriptorCodec::encodeMethod("(Ljava.lang.String;)I"));
    EXPECT_EQ(linkerr::methodNotFound("a.B", "m", signature).message,
              "method not found: a.B.m(Ljava.lang.String;)I (used in c.D.run)");
    EXPECT_EQ(linkerr::fieldNotFound("a.B", "f").message, "field not found: a.B.f (used in c.D.run)");
  }
  {
    LinkContextScope context("a.B");
    LinkError verify = linkerr::verifyError(42);
    // A verify error already names the context's class as the culprit, so it carries no suffix;
    // nor does the circular superclass text below.
    EXPECT_EQ(verify.message, "verify error 42 in a.B");
    EXPECT_EQ(verify.kind, LinkError::kNoClassDefFound);
    EXPECT_EQ(linkerr::incompatibleClassChange("x.Y").message, "incompatible class change in x.Y (used in a.B)");
    EXPECT_EQ(linkerr::circularSuperclass("x.Y").message, "circular super class: x.Y");
  }
  EXPECT_EQ(linkerr::classNotFound("x.Y").message, "class not found: x.Y");
}

TEST_F(LinkingTest, PreparationRefusesBadSupertypesAndCycles) {
  addClass("t.A", "t/B", {});
  addClass("t.B", "t/A", {});
  EXPECT_EQ(load("t.A").error->message, "circular super class: t.A");
  // t.B was drawn in as t.A's superclass and failed with it, so its own load repeats the first
  // error, which names t.A.
  EXPECT_EQ(load("t.B").error->message, "circular super class: t.A");  // failed with it, error kept

  // A class known to have failed raises an error even where a merely absent one would give null.
  EXPECT_EQ(errorOf([] { Linker::findClass("t.B", true, false); }), "");  // linked lookup: a bare NoClassDefFoundError

  // One broken supertype rule at a time: String is final, Runnable is an interface used as
  // superclass, Thread is a class used as interface, and t.K is an interface (0x601) whose
  // superclass is not Object.
  addClass("t.S", "java/lang/String", {});
  EXPECT_EQ(load("t.S").error->message, "incompatible class change in java.lang.String (used in t.S)");
  addClass("t.I", "java/lang/Runnable", {});
  EXPECT_EQ(load("t.I").error->message, "incompatible class change in java.lang.Runnable (used in t.I)");
  addClass("t.J", "java/lang/Object", {}, 0x21, {"java/lang/Thread"});
  EXPECT_EQ(load("t.J").error->message, "incompatible class change in java.lang.Thread (used in t.J)");
  addClass("t.K", "java/lang/Thread", {}, 0x601);
  EXPECT_EQ(load("t.K").error->message, "class format error in t.K");
  // 0x11 is public final, so t.G's method of the same name and descriptor is an illegal override.
  // The error names the overriding class, not t.F.
  addClass("t.F", "java/lang/Object", [](ClassFileBuilder& b) { b.method(0x11, "f", "()V", {b.returnCode()}); });
  addClass("t.G", "t/F", [](ClassFileBuilder& b) { b.method(0x1, "f", "()V", {b.returnCode()}); });
  EXPECT_EQ(load("t.G").error->message, "incompatible class change in t.G (used in t.G)");
  addClass("t.M", "t/Missing", {});
  EXPECT_EQ(load("t.M").error->message, "class not found: t.Missing");
}

TEST_F(LinkingTest, ResolutionChecksKindsAccessAndAbstractness) {
  addClass("p.Owner", "java/lang/Object", [](ClassFileBuilder& b) {
    // The access bits pick the case: 0x8 static, 0x2 private, 0x4 protected, 0x9 public static.
    // The body of util is iconst_1, ireturn.
    b.field(0x8, "counter", "I");
    b.field(0x2, "secret", "I");
    b.field(0x4, "guarded", "I");
    b.method(0x401, "todo", "()V", {});  // abstract in a concrete class: a broken class file
    b.method(0x9, "util", "()I", {b.code(1, 0, {0x04, 0xac})});
  });
  ClassFileBuilder user;
  // These are constant-pool indexes of the class built from `user`; they have meaning only in the
  // pool taken from p.User after its load.
  int counter = user.fieldRef("p/Owner", user.nameAndType("counter", "I"));
  int secret = user.fieldRef("p/Owner", user.nameAndType("secret", "I"));
  int guarded = user.fieldRef("p/Owner", user.nameAndType("guarded", "I"));
  int missing = user.fieldRef("p/Owner", user.nameAndType("absent", "I"));
  int todo = user.methodRef("p/Owner", user.nameAndType("todo", "()V"));
  int util = user.methodRef("p/Owner", user.nameAndType("util", "()I"));
  int hash = user.methodRef("p/Owner", user.nameAndType("hashCode", "()I"));
  int text = user.classRef("java/lang/String");
  user.method(1, "<init>", "()V", {user.returnCode()});
  files["p.User"] = user.build("p/User", "java/lang/Object");
  // The load succeeds despite the abstract method in a concrete class; the fault is raised only
  // when the method is resolved.
  ASSERT_FALSE(load("p.Owner").error);
  ClassPathLoader::Result r = load("p.User");
  ASSERT_FALSE(r.error) << r.error->message;
  ConstantPool& pool = *ClassInfo::of(r.cls)->pool;
  LinkContextScope context("p.User");

  // The flag says whether a static field is wanted, so the same reference fails when asked for as
  // an instance field.
  EXPECT_EQ(errorOf([&] { pool.resolveField(counter, true); }), "no error");
  EXPECT_EQ(errorOf([&] { pool.resolveField(counter, false); }), "incompatible class change in p.Owner (used in p.User)");
  EXPECT_EQ(errorOf([&] { pool.resolveField(secret, false); }), "incompatible class change in p.Owner (used in p.User)");
  EXPECT_EQ(errorOf([&] { pool.resolveField(guarded, false); }), "no error");  // same package
  EXPECT_EQ(errorOf([&] { pool.resolveField(missing, false); }), "field not found: p.Owner.absent (used in p.User)");
  EXPECT_EQ(errorOf([&] { pool.resolveMethod(todo, 0); }),
            "abstract method called: p.Owner.todo()V (used in p.User)");
  // util fails both ways: p.Owner is not an interface, and a static method cannot serve a call
  // that asks for an instance one.
  EXPECT_EQ(errorOf([&] { pool.resolveMethod(util, cp::kInterfaceCall); }),
            "incompatible class change in p.Owner (used in p.User)");
  EXPECT_EQ(errorOf([&] { pool.resolveMethod(util, 0); }), "incompatible class change in p.Owner (used in p.User)");
  const MethodInfo* found = nullptr;
  EXPECT_EQ(errorOf([&] { found = pool.resolveMethod(hash, 0); }), "no error");
  // p.Owner declares no hashCode, so the search goes on to its superclass, and the method found
  // names the class that declares it.
  EXPECT_EQ(Linker::nameOf(found->klass), "java.lang.Object");
  ClassDescriptor* array = nullptr;
  EXPECT_EQ(errorOf([&] { array = pool.arrayClassOf(text); }), "no error");
  EXPECT_EQ(Linker::nameOf(array), "[Ljava.lang.String;");
}

TEST_F(LinkingTest, ASuiteSubclassOfAnImageClassKeepsItsUnrecordedSlots) {
  // r.Base as the image holds it: records of its visible members only, and a
  // vtable whose slot 4 runs a package-private method with no record.
  ClassDescriptor* object = ClassRegistry::findByName("java.lang.Object", true);
  // The two method records of 16 bytes each lie directly behind the descriptor, hence the extra
  // room.
  auto* base = static_cast<ClassDescriptor*>(memory.allocatePermanent(sizeof(ClassDescriptor) + 2 * 16));
  base->flags = cls::kPublic | cls::kRomClassState | cls::kServedApi;
  base->superclass = object;
  base->depth = 1;
  base->instanceSize = obj::kFirstField;
  base->vtableLength = 5;
  base->methodCount = 2;
  SymbolId m = static_cast<SymbolId>(ClassSpace::current().methodNames.intern("m"));
  auto* records = const_cast<MethodRecord*>(base->methods());
  uint32_t visible = method::kPublic | method::kVisibleOutsidePackage;
  // Slot 0xffff means the constructor has no vtable slot; the visible method m takes slot 3.
  // Nothing describes slot 4.
  records[0] = {visible | method::kConstructor, names::kInit, method::kVoidNoArgs, 0x2000, method::info(0xffff, 4)};
  records[1] = {visible, m, method::kVoidNoArgs, 0x3000, method::info(3, 4)};
  auto* words = static_cast<uint32_t*>(memory.allocatePermanent(4 * (6 + 2 + 5)));  // map, ancestors, size
  // The vtable starts six words into the block: ancestors and the instance size sit below it, the
  // class pointer and slots from it upwards.
  auto* vtable = reinterpret_cast<VTable*>(words + 6);
  words[2] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base));  // depth 1
  words[5] = obj::kFirstField;
  vtable->klass = base;
  // Made-up addresses, compared but not run, so that each slot of the subclass shows where it was
  // copied from.
  const CodeAddress romSlots[] = {0xa00, 0xb00, 0xc00, 0x3000, 0x4000};
  std::copy(std::begin(romSlots), std::end(romSlots), vtable->slots);
  base->vtable = vtable;
  ClassRegistry::addRomClass(base, "r.Base");

  addClass("t.Sub", "r/Base", {});
  ClassPathLoader::Result sub = load("t.Sub");
  ASSERT_FALSE(sub.error) << sub.error->message;
  ASSERT_EQ(ClassLinker::buildMethodTables(sub.cls), std::nullopt);
  VTable* v = sub.cls->vtable;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->slots[3], 0x3000u);  // from its record
  // Were this slot left unfilled for lack of a record, a call of the package-private method on a
  // t.Sub object would jump to a wrong address.
  EXPECT_EQ(v->slots[4], 0x4000u);  // no record: the image's own slot
  SymbolId hashCode = static_cast<SymbolId>(ClassSpace::current().methodNames.intern("hashCode"));
  const MethodInfo* objectHash = MethodLookup::findDeclared(object, hashCode, DescriptorCodec::encodeMethod("()I"));
  ASSERT_NE(objectHash, nullptr);
  EXPECT_NE(v->slots[vt::kSlotHashCode], 0xa00u);  // from Object's record, not the image's slot
  EXPECT_EQ(v->slots[vt::kSlotHashCode], objectHash->code);
  // Ancestors are indexed by depth, and a class is also its own ancestor: r.Base at depth 1, t.Sub
  // at depth 2.
  EXPECT_EQ(vtableAncestor(v, 1), base);
  EXPECT_EQ(vtableAncestor(v, 2), sub.cls);
}

TEST_F(LinkingTest, AStaticMethodNeverFillsAVirtualSlot) {
  addClass("t.P", "java/lang/Object", [](ClassFileBuilder& b) { b.method(0x1, "m", "()V", {b.returnCode()}); });
  // Same name and descriptor as t.P's method, but static (0x9). The load accepts this, so it is
  // the vtable building that must leave the inherited method in place.
  addClass("t.Q", "t/P", [](ClassFileBuilder& b) { b.method(0x9, "m", "()V", {b.code(0, 0, {0xb1})}); });
  ClassPathLoader::Result q = load("t.Q");
  ASSERT_FALSE(q.error) << q.error->message;
  ClassDescriptor* p = ClassRegistry::findByName("t.P", true);
  // Index 0 is the constructor addClass puts in. As t.P's first own virtual method, m gets slot 3,
  // behind the slots inherited from Object.
  const MethodInfo* inherited = &ClassInfo::of(p)->methods[1];
  ASSERT_EQ(inherited->slot, 3);
  EXPECT_EQ(ClassLinker::vtableMethods(q.cls)[3], inherited);
}

TEST_F(LinkingTest, AccessFollowsPackagesAndProtection) {
  addClass("p.Base", "java/lang/Object", {});
  addClass("p.Peer", "java/lang/Object", {});
  addClass("q.Sub", "p/Base", {});
  // p.Base comes first because q.Sub extends it.
  for (const char* n : {"p.Base", "p.Peer", "q.Sub"}) ASSERT_FALSE(load(n).error) << n;
  ClassDescriptor* base = ClassRegistry::findByName("p.Base", true);
  ClassDescriptor* peer = ClassRegistry::findByName("p.Peer", true);
  ClassDescriptor* sub = ClassRegistry::findByName("q.Sub", true);
  EXPECT_FALSE(Descriptors::canAccess(peer, base, method::kPrivate));
  // The accessing class comes first, the owner second, and flags of 0 mean package access. The
  // peer gets protected and package members by sharing the package; q.Sub gets protected ones only
  // by inheriting.
  EXPECT_TRUE(Descriptors::canAccess(peer, base, method::kProtected));
  EXPECT_TRUE(Descriptors::canAccess(peer, base, 0));
  EXPECT_TRUE(Descriptors::canAccess(sub, base, method::kProtected));
  EXPECT_FALSE(Descriptors::canAccess(sub, base, 0));
  // An array belongs to the package of its element class.
  EXPECT_TRUE(Descriptors::samePackage(Linker::findClass("[Lp.Base;", false, false), peer));
  EXPECT_FALSE(Descriptors::samePackage(base, sub));
}

}  // namespace
}  // namespace vylo
