// The verifier on the class library and the fixtures (all verify, and the
// invoke flag agrees with a scan of the opcodes), on hand-made methods with
// one defect each (each gives its exact code), and on randomly damaged
// methods of real class files (never a crash).
#include "compiler/verifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <cstdlib>
#include <random>

#include "compiler/bytecodes.h"
#include "compiler/descriptor_codec.h"
#include "compiler/descriptors.h"
#include "tests/unit/class_file_builder.h"
#include "tests/unit/class_space_fixture.h"

namespace vylo {
namespace {

using testing::ClassFileBuilder;
using Bytes = ClassFileBuilder::Bytes;
using Frame = ClassFileBuilder::MapFrame;
using MapType = ClassFileBuilder::MapType;
using namespace bc;

constexpr MapType kInt{1}, kFloat{2}, kLong{4}, kNull{5}, kThis{6};

uint8_t hi(int v) { return static_cast<uint8_t>(v >> 8); }
uint8_t lo(int v) { return static_cast<uint8_t>(v); }

// Whether the method's code holds an invoke instruction, by a plain scan.
bool scanForInvokes(const MethodInfo& m) {
  const uint8_t* code = m.bytecode.data();
  int length = static_cast<int>(m.bytecode.size());
  for (int pc = 0, n; pc < length; pc += n) {
    n = bc::instructionLength(code, length, pc);
    if (n == 0) break;
    if (code[pc] >= invokevirtual && code[pc] <= invokeinterface) return true;
  }
  return false;
}

class VerifierTest : public testing::ClassSpaceTest {
 protected:
  void SetUp() override { loadClassLibrary(); }

  // Verifies a class and checks that the invoke flag of each method matches its code.
  void expectVerifies(ClassDescriptor* cls) {
    LinkStatus status = Verifier::verifyClass(cls);
    ASSERT_FALSE(status) << status->message;
    for (const MethodInfo& m : ClassInfo::of(cls)->methods) {
      EXPECT_EQ(m.is(methodflag::kInvokes), scanForInvokes(m)) << Linker::nameOf(cls) << "." << MethodLookup::nameOf(m);
    }
  }

  // Loads hand-made classes by name (parsed and prepared with their superclasses).
  LinkStatus load(const std::string& name, const std::map<std::string, Bytes>& files, ClassDescriptor** out) {
    ClassPathLoader loader([&](std::string_view n, std::vector<uint8_t>* bytes) {
      auto it = files.find(std::string(n));
      if (it == files.end()) return false;
      *bytes = it->second;
      return true;
    });
    ClassPathLoader::Result r = loader.load(name);
    *out = r.cls;
    return r.error;
  }
};

TEST_F(VerifierTest, EveryLibraryAndFixtureClassVerifies) {
  {
    ClassSpace::Current current(rom);
    for (const std::string& name : libraryClasses) {
      SCOPED_TRACE(name);
      expectVerifies(ClassRegistry::findByName(name, true));
    }
  }
  ClassSpace::Current current(runtimeSpace());
  std::vector<std::string> fixtures;
  testing::listClasses(VYLO_TEST_CLASSES_DIR, "", &fixtures);
  ASSERT_FALSE(fixtures.empty());
  ClassPathLoader loader = fixtureLoader();
  std::vector<ClassDescriptor*> loaded;
  for (const std::string& name : fixtures) {  // all defined before any is verified
    ClassPathLoader::Result r = loader.load(name);
    ASSERT_FALSE(r.error) << name << ": " << r.error->message;
    loaded.push_back(r.cls);
  }
  for (ClassDescriptor* cls : loaded) {
    SCOPED_TRACE(Linker::nameOf(cls));
    expectVerifies(cls);
  }
}

// One method of a hand-made class t.A (public, extends java.lang.Object, or t.B when asked).
struct Method {
  std::string name = "m";
  std::string descriptor = "()V";
  uint32_t access = 0x9;  // public static
  int maxStack = 4, maxLocals = 4;
  Bytes code;
  std::vector<Frame> frames;
  std::vector<Bytes> handlers;
  bool extendsB = false;
};

struct Case {
  const char* what;
  int code;  // 0: verifies, or fails with this code
  std::function<Method(ClassFileBuilder&)> make;
  const char* error = nullptr;  // another error: its message
};

// t.B: a public int field f and a public constructor, for subclasses and field access.
Bytes classB() {
  ClassFileBuilder b;
  b.field(0x1, "f", "I");
  int init = b.methodRef("java/lang/Object", b.nameAndType("<init>", "()V"));
  b.method(0x1, "<init>", "()V", {b.code(1, 1, {aload_0, invokespecial, hi(init), lo(init), return_})});
  return b.build("t/B", "java/lang/Object");
}

Bytes classA(ClassFileBuilder& b, const Method& m) {
  std::vector<Bytes> attributes;
  if (!m.frames.empty()) attributes.push_back(b.stackMap(m.frames));
  Bytes handlers;
  for (const Bytes& h : m.handlers) handlers.insert(handlers.end(), h.begin(), h.end());
  b.method(m.access, m.name, m.descriptor,
           {b.code(m.maxStack, m.maxLocals, m.code, handlers, attributes, static_cast<int>(m.handlers.size()))});
  return b.build("t/A", m.extendsB ? "t/B" : "java/lang/Object");
}

Method code(Bytes bytes, std::vector<Frame> frames = {}) {
  Method m;
  m.code = std::move(bytes);
  m.frames = std::move(frames);
  return m;
}

Method withDescriptor(const char* descriptor, Bytes bytes) {
  Method m = code(std::move(bytes));
  m.descriptor = descriptor;
  return m;
}

int objectInit(ClassFileBuilder& b) { return b.methodRef("java/lang/Object", b.nameAndType("<init>", "()V")); }

// A constructor of t.A with the given code; local 0 is uninitialized this.
Method constructor(Bytes bytes, bool extendsB = false) {
  Method m = code(std::move(bytes));
  m.name = "<init>";
  m.access = 0x1;
  m.extendsB = extendsB;
  return m;
}

const Case kCases[] = {
    // Edges that pass.
    {"a method ending in goto", 0, [](ClassFileBuilder&) { return code({goto_, 0, 0}, {{0}}); }},
    {"new, dup, <init>, astore: the local holds the class", 0, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       int hash = b.methodRef("java/lang/Object", b.nameAndType("hashCode", "()I"));
       int init = objectInit(b);
       return code({new_, hi(object), lo(object), dup, invokespecial, hi(init), lo(init), astore_1,
                    aload_1, invokevirtual, hi(hash), lo(hash), pop, return_});
     }},
    {"a constructor setting its own field before super", 0, [](ClassFileBuilder& b) {
       b.field(0x0, "g", "I");
       int g = b.fieldRef("t/A", b.nameAndType("g", "I"));
       int init = objectInit(b);
       return constructor({aload_0, iconst_1, putfield, hi(g), lo(g), aload_0, invokespecial, hi(init), lo(init),
                           return_});
     }},
    {"a long stored over a double's second word", 0, [](ClassFileBuilder&) {
       return code({dconst_0, dstore_1, lconst_0, lstore_2, lload_2, pop2, return_});
     }},

    // Stack and locals.
    {"operand stack overflow", 1, [](ClassFileBuilder&) {
       Method m = code({iconst_0, iconst_0, pop2, return_});
       m.maxStack = 1;
       return m;
     }},
    {"operand stack underflow", 2, [](ClassFileBuilder&) { return code({iconst_0, iadd, return_}); }},
    {"dup of a long", 3, [](ClassFileBuilder&) { return code({lconst_0, dup, return_}); }},
    {"pop2 splitting a long", 3, [](ClassFileBuilder&) { return code({lconst_0, iconst_0, pop2, return_}); }},
    {"iadd of a float", 4, [](ClassFileBuilder&) { return code({fconst_0, iconst_0, iadd, pop, return_}); }},
    {"l2i of an int", 4, [](ClassFileBuilder&) { return code({iconst_0, iconst_0, l2i, pop, return_}); }},
    {"lcmp of a double", 4, [](ClassFileBuilder&) { return code({lconst_0, dconst_0, lcmp, pop, return_}); }},
    {"monitorenter of an int", 4, [](ClassFileBuilder&) { return code({iconst_0, monitorenter, return_}); }},
    {"astore of a float", 4, [](ClassFileBuilder&) { return code({fconst_0, astore_0, return_}); }},
    {"iastore into a float[]", 4, [](ClassFileBuilder&) {
       return code({iconst_1, newarray, type::kFloat, iconst_0, iconst_0, iastore, return_});
     }},
    {"iaload with a float index", 4, [](ClassFileBuilder&) {
       return code({iconst_1, newarray, type::kInt, fconst_0, iaload, pop, return_});
     }},
    {"athrow of a String", 4, [](ClassFileBuilder& b) {
       int s = b.string("x");
       return code({ldc, lo(s), athrow});
     }},
    {"if_acmpeq of ints", 4, [](ClassFileBuilder&) {
       return code({iconst_0, iconst_0, if_acmpeq, 0, 3, return_}, {{5}});
     }},
    {"putstatic of a float into an int", 4, [](ClassFileBuilder& b) {
       b.field(0x8, "s", "I");
       int s = b.fieldRef("t/A", b.nameAndType("s", "I"));
       return code({fconst_0, putstatic, hi(s), lo(s), return_});
     }},
    {"getfield on a String", 4, [](ClassFileBuilder& b) {
       int s = b.string("x");
       int f = b.fieldRef("t/B", b.nameAndType("f", "I"));
       return code({ldc, lo(s), getfield, hi(f), lo(f), pop, return_});
     }},
    {"invoke argument of the wrong type", 4, [](ClassFileBuilder& b) {
       int charAt = b.methodRef("java/lang/String", b.nameAndType("charAt", "(I)C"));
       int s = b.string("x");
       return code({ldc, lo(s), fconst_0, invokevirtual, hi(charAt), lo(charAt), pop, return_});
     }},
    {"a method called on an uninitialized object", 4, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       int hash = b.methodRef("java/lang/Object", b.nameAndType("hashCode", "()I"));
       return code({new_, hi(object), lo(object), invokevirtual, hi(hash), lo(hash), pop, return_});
     }},
    {"getfield on uninitialized this", 4, [](ClassFileBuilder& b) {
       int f = b.fieldRef("t/B", b.nameAndType("f", "I"));
       return constructor({aload_0, getfield, hi(f), lo(f), pop, return_}, true);
     }},
    {"local index beyond max locals", 5, [](ClassFileBuilder&) {
       Method m = code({iload, 2, pop, return_});
       m.maxLocals = 2;
       return m;
     }},
    {"lstore_0 with max locals 1", 5, [](ClassFileBuilder&) {
       Method m = code({lconst_0, lstore_0, return_});
       m.maxLocals = 1;
       return m;
     }},
    {"load of an unset local", 6, [](ClassFileBuilder&) { return code({iload_0, pop, return_}); }},
    {"fload of an int local", 6, [](ClassFileBuilder&) { return withDescriptor("(I)V", {fload_0, pop, return_}); }},
    {"lload of a long's second word", 6, [](ClassFileBuilder&) {
       return withDescriptor("(J)V", {lload_1, pop2, return_});
     }},
    {"iinc of a float", 6, [](ClassFileBuilder&) { return withDescriptor("(F)V", {iinc, 0, 1, return_}); }},

    // Frames.
    {"loop head without a frame", 8, [](ClassFileBuilder&) { return code({nop, goto_, 0xff, 0xff}); }},
    {"branch into the middle of an instruction", 8, [](ClassFileBuilder&) {
       return code({sipush, 0, 0, pop, goto_, 0xff, 0xfd});
     }},
    {"branch state does not match the target's frame", 8, [](ClassFileBuilder&) {
       return code({fconst_0, fstore_0, iconst_0, ifeq, 0, 3, return_}, {{6, {kInt}}});
     }},
    {"handler without a frame", 8, [](ClassFileBuilder&) {
       Method m = code({nop, return_, pop, return_});
       m.handlers = {ClassFileBuilder::handler(0, 1, 2, 0)};
       return m;
     }},
    {"backward branch holding an uninitialized object", 9, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       return code({new_, hi(object), lo(object), nop, goto_, 0xff, 0xff},
                   {{3, {}, {ClassFileBuilder::uninitialized(0)}}});
     }},
    {"no frame after return", 10, [](ClassFileBuilder&) { return code({return_, return_}); }},
    {"state does not match the frame at an instruction", 10, [](ClassFileBuilder&) {
       return code({fconst_0, fstore_0, return_}, {{2, {kInt}}});
     }},
    {"uninitialized this lost at a frame", 10, [](ClassFileBuilder& b) {
       int init = objectInit(b);
       Method m = constructor({nop, aload_0, invokespecial, hi(init), lo(init), return_});
       m.frames = {{1}};
       return m;
     }},
    {"frame inside an instruction", 33, [](ClassFileBuilder&) {
       return code({sipush, 0, 0, pop, return_}, {{1, {}, {}}});
     }},
    {"frame beyond the code", 33, [](ClassFileBuilder&) { return code({return_}, {{1}}); }},
    {"frames out of order", 33, [](ClassFileBuilder&) { return code({nop, nop, return_}, {{2}, {1}}); }},
    {"uninitialized type naming no new", 42, [](ClassFileBuilder&) {
       return code({return_, return_}, {{1, {ClassFileBuilder::uninitialized(0)}}});
     }},
    {"handler start inside an instruction", 43, [](ClassFileBuilder&) {
       Method m = code({sipush, 0, 0, pop, return_});
       m.handlers = {ClassFileBuilder::handler(1, 4, 4, 0)};
       return m;
     }},

    // Constant-pool entries.
    {"checkcast of a String entry", 11, [](ClassFileBuilder& b) {
       int s = b.string("x");
       return code({aconst_null, checkcast, hi(s), lo(s), pop, return_});
     }},
    {"new of an array class", 11, [](ClassFileBuilder& b) {
       int array = b.classRef("[I");
       return code({new_, hi(array), lo(array), pop, return_});
     }},
    {"catch type that is not a Throwable", 12, [](ClassFileBuilder& b) {
       int string = b.classRef("java/lang/String");
       Method m = code({nop, return_, pop, return_}, {{2, {}, {ClassFileBuilder::object(string)}}});
       m.handlers = {ClassFileBuilder::handler(0, 1, 2, string)};
       return m;
     }},
    {"ldc of a Long", 14, [](ClassFileBuilder& b) {
       int l = b.longConstant(1);
       return code({ldc, lo(l), pop, return_});
     }},
    {"ldc2_w of an Integer", 14, [](ClassFileBuilder& b) {
       int i = b.integer(1);
       return code({ldc2_w, hi(i), lo(i), pop2, return_});
     }},
    {"invoke of a Fieldref", 20, [](ClassFileBuilder& b) {
       int f = b.fieldRef("t/B", b.nameAndType("f", "I"));
       return code({invokestatic, hi(f), lo(f), return_});
     }},
    {"field instruction on a Methodref", 39, [](ClassFileBuilder& b) {
       int init = objectInit(b);
       return code({getstatic, hi(init), lo(init), pop, return_});
     }},
    {"ldc beyond the pool", 120, [](ClassFileBuilder&) { return code({ldc, 0xfe, pop, return_}); }},
    {"getstatic beyond the pool", 120, [](ClassFileBuilder&) { return code({getstatic, 0xff, 0xf0, pop, return_}); }},

    // Instruction forms.
    {"lookupswitch keys not rising", 13, [](ClassFileBuilder&) {
       return code({iconst_0, lookupswitch, 0, 0, 0, 0, 0, 27, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 27, 0, 0, 0, 5,
                    0, 0, 0, 27, return_},
                   {{28}});
     }},
    {"jsr", 26, [](ClassFileBuilder&) { return code({jsr, 0, 3, return_}); }},
    {"ret", 26, [](ClassFileBuilder&) { return code({ret, 0, return_}); }},
    {"opcode 186", 26, [](ClassFileBuilder&) { return code({0xba, return_}); }},
    {"opcode 203", 26, [](ClassFileBuilder&) { return code({0xcb, return_}); }},
    {"newarray of type 3", 26, [](ClassFileBuilder&) { return code({iconst_1, newarray, 3, pop, return_}); }},
    {"wide iadd", 26, [](ClassFileBuilder&) { return code({wide, iadd, 0, 0, return_}); }},
    {"tableswitch with low above high", 26, [](ClassFileBuilder&) {
       return code({iconst_0, tableswitch, 0, 0, 0, 0, 0, 15, 0, 0, 0, 2, 0, 0, 0, 1, return_}, {{16}});
     }},
    {"last instruction runs past the end", 41, [](ClassFileBuilder&) { return code({nop, sipush, 0}); }},
    {"code falls off its end", 34, [](ClassFileBuilder&) { return code({iconst_0, iconst_0, iadd}); }},

    // Arrays.
    {"baload on an int[]", 15, [](ClassFileBuilder&) {
       return code({iconst_1, newarray, type::kInt, iconst_0, baload, pop, return_});
     }},
    {"aaload on an int[]", 16, [](ClassFileBuilder&) {
       return code({iconst_1, newarray, type::kInt, iconst_0, aaload, pop, return_});
     }},
    {"bastore into a char[]", 17, [](ClassFileBuilder&) {
       return code({iconst_1, newarray, type::kChar, iconst_0, iconst_0, bastore, return_});
     }},
    {"aastore of an Object[] into a String[]", 18, [](ClassFileBuilder& b) {
       int string = b.classRef("java/lang/String"), object = b.classRef("java/lang/Object");
       return code({iconst_1, anewarray, hi(string), lo(string), iconst_0, iconst_1, anewarray, hi(object),
                    lo(object), aastore, return_});
     }},
    {"aastore of an int", 18, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       return code({iconst_1, anewarray, hi(object), lo(object), iconst_0, iconst_0, aastore, return_});
     }},
    {"arraylength of a String", 27, [](ClassFileBuilder& b) {
       int s = b.string("x");
       return code({ldc, lo(s), arraylength, pop, return_});
     }},
    {"multianewarray of more dimensions than the class", 28, [](ClassFileBuilder& b) {
       int array = b.classRef("[[I");
       return code({iconst_1, iconst_1, iconst_1, multianewarray, hi(array), lo(array), 3, pop, return_});
     }},
    {"multianewarray of 0 dimensions", 28, [](ClassFileBuilder& b) {
       int array = b.classRef("[[I");
       return code({multianewarray, hi(array), lo(array), 0, pop, return_});
     }},

    // Returns.
    {"ireturn from a void method", 29, [](ClassFileBuilder&) { return code({iconst_0, ireturn}); }},
    {"freturn from an int method", 30, [](ClassFileBuilder&) { return withDescriptor("()I", {fconst_0, freturn}); }},
    {"areturn of a String from an Integer method", 30, [](ClassFileBuilder& b) {
       int s = b.string("x");
       return withDescriptor("()Ljava/lang/Integer;", {ldc, lo(s), areturn});
     }},
    {"return from an int method", 31, [](ClassFileBuilder&) { return withDescriptor("()I", {return_}); }},
    {"constructor returning before super", 32, [](ClassFileBuilder&) { return constructor({return_}); }},

    // Other errors met while verifying.
    {"arguments beyond max locals", -1, [](ClassFileBuilder&) {
       Method m = withDescriptor("(JJ)V", {return_});
       m.maxLocals = 3;
       return m;
     }, "class format error in t.A"},
    {"getfield of a missing field", -1, [](ClassFileBuilder& b) {
       int f = b.fieldRef("t/B", b.nameAndType("nope", "I"));
       return code({aconst_null, getfield, hi(f), lo(f), pop, return_});
     }, "field not found: t.B.nope (used in t.A)"},
    {"invokestatic of an instance method", -1, [](ClassFileBuilder& b) {
       int length = b.methodRef("java/lang/String", b.nameAndType("length", "()I"));
       return code({invokestatic, hi(length), lo(length), pop, return_});
     }, "incompatible class change in java.lang.String (used in t.A)"},

    // Invokes and objects.
    {"<init> by invokevirtual", 23, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       int init = objectInit(b);
       return code({new_, hi(object), lo(object), invokevirtual, hi(init), lo(init), return_});
     }},
    {"<init> on an object from no new", 24, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       int init = objectInit(b);
       return code({goto_, 0, 7, invokespecial, hi(init), lo(init), return_, new_, hi(object), lo(object), pop, return_},
                   {{3, {}, {ClassFileBuilder::uninitialized(7)}}, {7}});
     }},
    {"<init> on an initialized object", 25, [](ClassFileBuilder& b) {
       int init = objectInit(b);
       Method m = code({aload_0, invokespecial, hi(init), lo(init), return_});
       m.access = 0x1;
       return m;
     }},
    {"invokeinterface with the fourth byte set", 35, [](ClassFileBuilder& b) {
       int run = b.entry(11, {b.classRef("java/lang/Runnable"), b.nameAndType("run", "()V")});
       return code({aconst_null, invokeinterface, hi(run), lo(run), 1, 1, return_});
     }},
    {"invokeinterface count one too small", 36, [](ClassFileBuilder& b) {
       int run = b.entry(11, {b.classRef("java/lang/Runnable"), b.nameAndType("run", "()V")});
       return code({aconst_null, invokeinterface, hi(run), lo(run), 0, 0, return_});
     }},
    {"invokespecial of a class that is no superclass", 37, [](ClassFileBuilder& b) {
       int length = b.methodRef("java/lang/String", b.nameAndType("length", "()I"));
       int s = b.string("x");
       return code({ldc, lo(s), invokespecial, hi(length), lo(length), pop, return_});
     }},
    {"new of one class, <init> of another", 38, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       int init = b.methodRef("java/lang/String", b.nameAndType("<init>", "()V"));
       return code({new_, hi(object), lo(object), dup, invokespecial, hi(init), lo(init), pop, return_});
     }},
    {"this initialized by a class that is not the superclass", 38, [](ClassFileBuilder& b) {
       int init = b.methodRef("java/lang/String", b.nameAndType("<init>", "()V"));
       return constructor({aload_0, invokespecial, hi(init), lo(init), return_});
     }},
    {"this initialized inside a handler's range", 38, [](ClassFileBuilder& b) {
       int init = objectInit(b);
       int throwable = b.classRef("java/lang/Throwable");
       Method m = constructor({aload_0, invokespecial, hi(init), lo(init), return_, athrow});
       m.handlers = {ClassFileBuilder::handler(1, 4, 5, 0)};
       m.frames = {{5, {kThis}, {ClassFileBuilder::object(throwable)}}};
       return m;
     }},
    {"putfield on uninitialized this for the superclass's field", 44, [](ClassFileBuilder& b) {
       int f = b.fieldRef("t/B", b.nameAndType("f", "I"));
       return constructor({aload_0, iconst_0, putfield, hi(f), lo(f), return_}, true);
     }},
};

TEST_F(VerifierTest, EachDefectGivesItsCode) {
  ClassSpace::Current current(runtimeSpace());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ClassRegistry::resetLoaded();  // a fresh t.A and t.B over the same library
    ClassFileBuilder b;
    Method m = c.make(b);
    std::map<std::string, Bytes> files = {{"t.A", classA(b, m)}, {"t.B", classB()}};
    ClassDescriptor* cls = nullptr;
    ASSERT_FALSE(load("t.A", files, &cls));
    ClassDescriptor* superclass = nullptr;
    ASSERT_FALSE(load("t.B", files, &superclass));
    LinkStatus status = Verifier::verifyClass(cls);
    if (c.code == 0) {
      EXPECT_FALSE(status) << status->message;
    } else if (c.error != nullptr) {
      ASSERT_TRUE(status);
      EXPECT_EQ(status->message, c.error);
    } else {
      ASSERT_TRUE(status);
      EXPECT_EQ(status->kind, LinkError::kNoClassDefFound);
      EXPECT_EQ(status->message, "verify error " + std::to_string(c.code) + " in t.A");
    }
  }
}

TEST_F(VerifierTest, TypesFollowTheLattice) {
  ClassSpace::Current current(rom);
  auto named = [](const char* name) { return vt::of(Linker::findClass(name, false, false)); };
  VType object = named("java.lang.Object"), string = named("java.lang.String"), runnable = named("java.lang.Runnable");
  VType throwable = named("java.lang.Throwable"), error = named("java.lang.Error");
  VType ints = named("[I"), strings = named("[Ljava.lang.String;"), objects = named("[Ljava.lang.Object;");
  VType newAt3 = vt::uninitializedAt(3);
  const struct { VType actual, expected; bool assignable; } rows[] = {
      {vt::kInt, vt::kInt, true},           {vt::kFloat, vt::kTop, true},         {vt::kFloat, vt::kInt, false},
      {vt::kLongSecond, vt::kLongSecond, true}, {vt::kLong, vt::kDouble, false},  {vt::kNull, vt::kAnyReference, true},
      {vt::kUninitializedThis, vt::kAnyReference, true}, {newAt3, vt::kAnyReference, true},
      {vt::kInt, vt::kAnyReference, false}, {vt::kNull, string, true},           {vt::kNull, vt::kInt, false},
      {newAt3, object, false},              {vt::kUninitializedThis, object, false}, {newAt3, newAt3, true},
      {newAt3, vt::uninitializedAt(4), false}, {string, object, true},           {object, string, false},
      {string, runnable, true},             {error, throwable, true},             {throwable, error, false},
      {ints, object, true},                 {strings, objects, true},             {objects, strings, false},
      {ints, objects, false},               {vt::kNull, ints, true},              {vt::kInt, vt::kNull, false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(VerifierTypes::isAssignable(r.actual, r.expected), r.assignable) << r.actual << " to " << r.expected;
  }
  EXPECT_EQ(VerifierTypes::ofTypeCode(type::kBoolean), vt::kInt);
  EXPECT_EQ(VerifierTypes::ofTypeCode(type::kShort), vt::kInt);
  EXPECT_EQ(VerifierTypes::ofTypeCode(type::kDouble), vt::kDouble);
  EXPECT_EQ(VerifierTypes::ofTypeCode(vt::classOf(string)->classId), string);
  EXPECT_EQ(VerifierTypes::ofTypeCode(tc::kBadClass), vt::kNull);
  EXPECT_EQ(vt::newOffsetOf(newAt3), 3);
}

// The frames a translator reads after verification: handler entries hold the
// caught class alone on the stack; a constructor's frames before its
// this(...) call hold uninitialized this.
TEST_F(VerifierTest, FramesReadBackAsVerifierTypes) {
  ClassSpace::Current current(runtimeSpace());
  ClassPathLoader loader = fixtureLoader();
  ClassPathLoader::Result program = loader.load("fixtures.other.Program");
  ClassPathLoader::Result instructions = loader.load("fixtures.other.Instructions");
  ASSERT_FALSE(program.error || instructions.error);
  auto method = [](ClassDescriptor* cls, const char* name, const char* descriptor) {
    int32_t id = ClassSpace::current().methodNames.intern(name);
    return MethodLookup::findDeclared(cls, static_cast<SymbolId>(id), DescriptorCodec::encodeMethod(descriptor));
  };
  ConstantPool& pool = *ClassInfo::of(program.cls)->pool;
  const MethodInfo* run = method(program.cls, "run", "([Ljava.lang.String;)I");
  ASSERT_NE(run, nullptr);
  ASSERT_FALSE(run->handlers.empty());
  StackMapView view(*run);
  for (size_t h = 0; h + 1 < run->handlers.size(); h += 4) {
    int frame = view.frameAt(run->handlers[h + 2]);
    ASSERT_GE(frame, 0);
    FrameState state = StackMap::read(*run, frame, pool);
    int catchIndex = run->handlers[h + 3];
    VType caught = catchIndex == 0 ? vt::of(Linker::findClass("java.lang.Throwable", false, false))
                                   : vt::of(pool.resolveClass(catchIndex, false));
    ASSERT_EQ(state.stack.size(), 1u);
    EXPECT_EQ(state.stack[0], caught);
    EXPECT_EQ(state.locals[0], vt::of(Linker::findClass("[Ljava.lang.String;", false, false)));
    EXPECT_FALSE(state.uninitializedThis);
  }

  const MethodInfo* chained = method(instructions.cls, "<init>", "(ZLjava.lang.String;)V");
  ASSERT_NE(chained, nullptr);
  StackMapView chainedView(*chained);
  ASSERT_GT(chainedView.frameCount(), 0);
  FrameState state = StackMap::read(*chained, 0, *ClassInfo::of(instructions.cls)->pool);
  EXPECT_TRUE(state.uninitializedThis);
  EXPECT_EQ(state.locals[0], vt::kUninitializedThis);
  EXPECT_EQ(state.locals[1], vt::kInt);
  EXPECT_EQ(state.stack[0], vt::kUninitializedThis);
}

// Codes of the verifier's table.
bool isVerifyCode(int code) {
  return (code >= 1 && code <= 18) || code == 20 || (code >= 23 && code <= 39) || (code >= 41 && code <= 44) ||
         code == 120;
}

// Damages one method in place: code bytes overwritten, an opcode replaced,
// the code cut short, or a word of its handler table or a frame offset or
// type of its stack map changed (never the map's own list positions).
void damage(MethodInfo& m, std::mt19937& random) {
  auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
  std::vector<uint8_t>& code = m.bytecode;
  switch (random() % 5) {
    case 0:
      for (int i = 0, n = 1 + static_cast<int>(below(3)); i < n; i++) code[below(code.size())] = static_cast<uint8_t>(random());
      break;
    case 1: code[below(code.size())] = static_cast<uint8_t>(below(0xcc)); break;
    case 2: code.resize(1 + below(code.size())); break;
    case 3:
      if (m.handlers.size() > 1) m.handlers[below(m.handlers.size() - 1)] = static_cast<int32_t>(below(code.size() + 8));
      break;
    default: {
      std::vector<size_t> words;  // frame offsets, then the types of every list
      int frames = m.stackMap.empty() ? 0 : m.stackMap[0];
      for (int i = 1; i <= frames; i++) words.push_back(i);
      for (size_t at = 3 * frames + 1; at < m.stackMap.size(); at += 1 + m.stackMap[at]) {
        for (size_t t = 1; t <= m.stackMap[at]; t++) words.push_back(at + t);
      }
      if (words.empty()) break;
      uint16_t value = random() & 1 ? static_cast<uint16_t>(below(16)) : static_cast<uint16_t>(random());
      m.stackMap[words[below(words.size())]] = value;
    }
  }
}

TEST_F(VerifierTest, DamagedMethodsFailCleanly) {
  std::mt19937 random(20261214);
  auto run = [&](const std::vector<ClassDescriptor*>& classes) {
    for (int round = 0; round < 1500; round++) {
      ClassDescriptor* cls = classes[random() % classes.size()];
      std::vector<MethodInfo>& methods = ClassInfo::of(cls)->methods;
      MethodInfo& m = methods[random() % methods.size()];
      if (m.bytecode.empty()) continue;
      MethodInfo original = m;
      damage(m, random);
      LinkStatus status = Verifier::verifyClass(cls);
      m = original;
      if (!status || status->message.compare(0, 13, "verify error ") != 0) continue;
      int code = std::atoi(status->message.c_str() + 13);
      EXPECT_TRUE(isVerifyCode(code)) << status->message;
      EXPECT_EQ(status->message, "verify error " + std::to_string(code) + " in " + std::string(Linker::nameOf(cls)));
    }
  };
  std::vector<ClassDescriptor*> library, fixtures;
  {
    ClassSpace::Current current(rom);
    for (const std::string& name : libraryClasses) library.push_back(ClassRegistry::findByName(name, true));
    run(library);
  }
  ClassSpace::Current current(runtimeSpace());
  std::vector<std::string> names;
  testing::listClasses(VYLO_TEST_CLASSES_DIR, "", &names);
  ClassPathLoader loader = fixtureLoader();
  for (const std::string& name : names) {
    ClassPathLoader::Result r = loader.load(name);
    ASSERT_FALSE(r.error) << name;
    fixtures.push_back(r.cls);
  }
  run(fixtures);
}

}  // namespace
}  // namespace vylo
