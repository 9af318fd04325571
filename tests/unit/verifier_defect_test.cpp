// The verifier on hand-made class files, each method with one defect (or
// one edge that must pass): every violation gives its exact code, and the
// other errors met while verifying come back as themselves.
#include "compiler/verify/verifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "compiler/classfile/bytecodes.h"
#include "tests/unit/class_file_builder.h"
#include "tests/unit/class_space_fixture.h"

namespace vylo {
namespace {

using testing::ClassFileBuilder;
using Bytes = ClassFileBuilder::Bytes;
using Frame = ClassFileBuilder::MapFrame;
using MapType = ClassFileBuilder::MapType;
using namespace bc;

// Builds small class files in memory, loads them by name from a map and hands the result to
// Verifier::verifyClass. A row's lambda puts its constants into a ClassFileBuilder and returns a
// Method; classA then finishes t.A with the same builder, so the pool indices already written into
// the bytecode stay valid. t.B and t.F stand beside it as a superclass and field owner, and as a
// class whose loading fails. Loaded classes are shared state, so the registry is reset before the
// same name is loaded again. An empty LinkStatus means success, for loading and verifying alike.
constexpr MapType kInt{1}, kThis{6};

// The high byte of a two-byte operand, which class files store first: index 300 is 0x012c and
// becomes 0x01, 0x2c.
uint8_t hi(int v) { return static_cast<uint8_t>(v >> 8); }
// The low byte. It stands alone as the operand of ldc, which has one byte only, so such a constant
// must have an index below 256.
uint8_t lo(int v) { return static_cast<uint8_t>(v); }

class VerifierDefectTest : public testing::ClassSpaceTest {
 protected:
  void SetUp() override { loadClassLibrary(); }

  // Loads hand-made classes by name (parsed and prepared with their superclasses).
  LinkStatus load(const std::string& name, const std::map<std::string, Bytes>& files, ClassDescriptor** out) {
    // Names arrive with dots, as the map's keys are written. Answering false means that there is
    // no class file, which is how t.Nowhere and t.Missing come to be missing.
    ClassPathLoader loader([&](std::string_view n, std::vector<uint8_t>* bytes) {
      auto it = files.find(std::string(n));
      if (it == files.end()) return false;
      *bytes = it->second;
      return true;
    });
    ClassPathLoader::Result r = loader.load(name);
    *out = r.cls;
    // The class is handed out before this, also when loading failed; callers must look at the
    // error first.
    return r.error;
  }
};

// One method of a hand-made class t.A (public, extends java.lang.Object, or t.B when asked).
struct Method {
  std::string name = "m";
  std::string descriptor = "()V";
  uint32_t access = 0x9;  // public static
  // Roomy enough for most rows. A row that tests a limit lowers the one it is about.
  int maxStack = 4, maxLocals = 4;
  Bytes code;
  // When empty, the class gets no StackMap attribute at all.
  std::vector<Frame> frames;
  // Each entry is one encoded row of the exception table.
  std::vector<Bytes> handlers;
  // Makes t.B the superclass, for rows about inherited fields.
  bool extendsB = false;
};

struct Case {
  const char* what;
  // -1 marks the rows that expect a message in `error` instead. The test looks at 0 first, so a
  // row with an error must not use 0.
  int code;  // 0: verifies, or fails with this code
  // Runs on a fresh builder and may add fields to t.A as well as constants.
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

// t.F: a class that fails to load (its superclass has no class file), with a static int x.
Bytes classF() {
  ClassFileBuilder b;
  b.field(0x9, "x", "I");
  return b.build("t/F", "t/Nowhere");
}

// Must get the builder that the method's code was made with, since that code names entries of its
// constant pool.
Bytes classA(ClassFileBuilder& b, const Method& m) {
  std::vector<Bytes> attributes;
  if (!m.frames.empty()) attributes.push_back(b.stackMap(m.frames));
  Bytes handlers;
  // The rows form one unbroken table, so the number of handlers is passed to the builder
  // separately.
  for (const Bytes& h : m.handlers) handlers.insert(handlers.end(), h.begin(), h.end());
  b.method(m.access, m.name, m.descriptor,
           {b.code(m.maxStack, m.maxLocals, m.code, handlers, attributes, static_cast<int>(m.handlers.size()))});
  return b.build("t/A", m.extendsB ? "t/B" : "java/lang/Object");
}

// The usual start of a row: a public static ()V method, which the caller may change before
// returning it.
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

// A reference to Object's constructor, the super call that t.A's constructors need unless they
// extend t.B.
int objectInit(ClassFileBuilder& b) { return b.methodRef("java/lang/Object", b.nameAndType("<init>", "()V")); }

// A constructor of t.A with the given code; local 0 is uninitialized this.
Method constructor(Bytes bytes, bool extendsB = false) {
  Method m = code(std::move(bytes));
  m.name = "<init>";
  // Public and not static, so local 0 holds the object under construction.
  m.access = 0x1;
  m.extendsB = extendsB;
  return m;
}

// Offsets count from the start of the code, and a branch operand counts from its own opcode. A
// frame gives offset, locals, stack; parts left out are empty, and a local it leaves out can no
// longer be read. Rows aim at one defect, so other things, such as the frame at a branch target,
// are supplied where the check would otherwise stop for another reason.
const Case kCases[] = {
    // Edges that pass.
    {"a method ending in goto", 0, [](ClassFileBuilder&) { return code({goto_, 0, 0}, {{0}}); }},
    {"new, dup, <init>, astore: the local holds the class", 0, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       int hash = b.methodRef("java/lang/Object", b.nameAndType("hashCode", "()I"));
       int init = objectInit(b);
       // dup leaves one copy for <init> and one for the local. Running <init> must turn both into
       // a plain Object, which the call on the local proves.
       return code({new_, hi(object), lo(object), dup, invokespecial, hi(init), lo(init), astore_1,
                    aload_1, invokevirtual, hi(hash), lo(hash), pop, return_});
     }},
    {"a constructor setting its own field before super", 0, [](ClassFileBuilder& b) {
       b.field(0x0, "g", "I");
       // The field belongs to t.A itself, which is what permits the store before the super call; a
       // field of t.B in the same place gives code 44.
       int g = b.fieldRef("t/A", b.nameAndType("g", "I"));
       int init = objectInit(b);
       return constructor({aload_0, iconst_1, putfield, hi(g), lo(g), aload_0, invokespecial, hi(init), lo(init),
                           return_});
     }},
    {"a long stored over a double's second word", 0, [](ClassFileBuilder&) {
       // The double fills locals 1 and 2, the long then takes 2 and 3. That ruins the double, but
       // only the long is read again, so the method passes.
       return code({dconst_0, dstore_1, lconst_0, lstore_2, lload_2, pop2, return_});
     }},

    // Stack and locals.
    {"operand stack overflow", 1, [](ClassFileBuilder&) {
       Method m = code({iconst_0, iconst_0, pop2, return_});
       // The second iconst_0 needs a second stack slot.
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
       // The branch at 2 goes to 5, where a frame is given, so only the operand types are wrong.
       return code({iconst_0, iconst_0, if_acmpeq, 0, 3, return_}, {{5}});
     }},
    {"putstatic of a float into an int", 4, [](ClassFileBuilder& b) {
       b.field(0x8, "s", "I");
       // The field exists and is static; the float value alone is at fault.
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
       // The stack holds the right receiver and the right number of arguments; charAt wants an int
       // where a float lies.
       return code({ldc, lo(s), fconst_0, invokevirtual, hi(charAt), lo(charAt), pop, return_});
     }},
    {"a method called on an uninitialized object", 4, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       int hash = b.methodRef("java/lang/Object", b.nameAndType("hashCode", "()I"));
       return code({new_, hi(object), lo(object), invokevirtual, hi(hash), lo(hash), pop, return_});
     }},
    {"getfield on uninitialized this", 4, [](ClassFileBuilder& b) {
       int f = b.fieldRef("t/B", b.nameAndType("f", "I"));
       // The superclass declares f, so the reference itself is good, but it may not be read
       // through `this` before the super constructor has run.
       return constructor({aload_0, getfield, hi(f), lo(f), pop, return_}, true);
     }},
    {"local index beyond max locals", 5, [](ClassFileBuilder&) {
       Method m = code({iload, 2, pop, return_});
       // Two locals have the indices 0 and 1, so index 2 is the first one outside.
       m.maxLocals = 2;
       return m;
     }},
    {"lstore_0 with max locals 1", 5, [](ClassFileBuilder&) {
       Method m = code({lconst_0, lstore_0, return_});
       // A long needs two locals; 0 fits but 1 does not.
       m.maxLocals = 1;
       return m;
     }},
    {"load of an unset local", 6, [](ClassFileBuilder&) { return code({iload_0, pop, return_}); }},
    {"fload of an int local", 6, [](ClassFileBuilder&) { return withDescriptor("(I)V", {fload_0, pop, return_}); }},
    {"lload of a long's second word", 6, [](ClassFileBuilder&) {
       // The argument fills locals 0 and 1, and a load may start only at its first word.
       return withDescriptor("(J)V", {lload_1, pop2, return_});
     }},
    {"iinc of a float", 6, [](ClassFileBuilder&) { return withDescriptor("(F)V", {iinc, 0, 1, return_}); }},

    // Frames.
    {"loop head without a frame", 8, [](ClassFileBuilder&) { return code({nop, goto_, 0xff, 0xff}); }},
    {"branch into the middle of an instruction", 8, [](ClassFileBuilder&) {
       // The goto at 4 jumps back by 3 to offset 1, an operand byte of sipush.
       return code({sipush, 0, 0, pop, goto_, 0xff, 0xfd});
     }},
    {"branch state does not match the target's frame", 8, [](ClassFileBuilder&) {
       // The ifeq at 3 jumps to 6, whose frame wants an int in local 0 where a float lies. The
       // mismatch is met at the branch and gives 8; met by falling into a frame, the same mismatch
       // gives 10.
       return code({fconst_0, fstore_0, iconst_0, ifeq, 0, 3, return_}, {{6, {kInt}}});
     }},
    {"handler without a frame", 8, [](ClassFileBuilder&) {
       Method m = code({nop, return_, pop, return_});
       // The arguments are start, end (exclusive), handler offset and catch type, where 0 catches
       // everything. The handler at 2 has no frame to start from.
       m.handlers = {ClassFileBuilder::handler(0, 1, 2, 0)};
       return m;
     }},
    {"backward branch holding an uninitialized object", 9, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       // The goto at 4 returns to 3 and the state there matches the frame, so the row is refused
       // only because an uninitialized object is carried backward.
       return code({new_, hi(object), lo(object), nop, goto_, 0xff, 0xff},
                   {{3, {}, {ClassFileBuilder::uninitialized(0)}}});
     }},
    {"no frame after return", 10, [](ClassFileBuilder&) { return code({return_, return_}); }},
    {"state does not match the frame at an instruction", 10, [](ClassFileBuilder&) {
       // Falls from fstore_0 into the frame at 2, without a branch.
       return code({fconst_0, fstore_0, return_}, {{2, {kInt}}});
     }},
    {"uninitialized this lost at a frame", 10, [](ClassFileBuilder& b) {
       int init = objectInit(b);
       Method m = constructor({nop, aload_0, invokespecial, hi(init), lo(init), return_});
       // The frame at 1 lists no locals, so it would drop the uninitialized `this` that the
       // constructor still has to initialize.
       m.frames = {{1}};
       return m;
     }},
    {"frame inside an instruction", 33, [](ClassFileBuilder&) {
       // Offset 1 is the first operand byte of sipush.
       return code({sipush, 0, 0, pop, return_}, {{1, {}, {}}});
     }},
    {"frame beyond the code", 33, [](ClassFileBuilder&) { return code({return_}, {{1}}); }},
    {"frames out of order", 33, [](ClassFileBuilder&) { return code({nop, nop, return_}, {{2}, {1}}); }},
    {"uninitialized type naming no new", 42, [](ClassFileBuilder&) {
       // The type names offset 0, where the instruction is a return and not a new.
       return code({return_, return_}, {{1, {ClassFileBuilder::uninitialized(0)}}});
     }},
    {"handler start inside an instruction", 43, [](ClassFileBuilder&) {
       Method m = code({sipush, 0, 0, pop, return_});
       // The start, 1, lies inside sipush, while the end and the handler offset, 4, are
       // instruction boundaries.
       m.handlers = {ClassFileBuilder::handler(1, 4, 4, 0)};
       return m;
     }},

    // Constant-pool entries.
    {"checkcast of a String entry", 11, [](ClassFileBuilder& b) {
       int s = b.string("x");
       return code({aconst_null, checkcast, hi(s), lo(s), pop, return_});
     }},
    {"new of an array class", 11, [](ClassFileBuilder& b) {
       // An array class is a valid Class entry, but arrays are made by newarray and its relatives,
       // not by new.
       int array = b.classRef("[I");
       return code({new_, hi(array), lo(array), pop, return_});
     }},
    {"catch type that is not a Throwable", 12, [](ClassFileBuilder& b) {
       int string = b.classRef("java/lang/String");
       // The frame at the handler names String too, so it agrees with the table and only the catch
       // type itself is wrong.
       Method m = code({nop, return_, pop, return_}, {{2, {}, {ClassFileBuilder::object(string)}}});
       m.handlers = {ClassFileBuilder::handler(0, 1, 2, string)};
       return m;
     }},
    {"ldc of a Long", 14, [](ClassFileBuilder& b) {
       // A Long takes two stack slots, so it is left to ldc2_w; the next row is the opposite
       // mistake.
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
       // The switch is at 1, so two padding bytes bring its operands to 4. Default and both pairs
       // jump 27 bytes on, to the framed return at 28. The key 5 comes twice: equal keys do not
       // rise.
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
       // After the padding come default 15, low 2 and high 1. The default target 1 + 15 = 16 has
       // its frame, so only the bounds are at fault.
       return code({iconst_0, tableswitch, 0, 0, 0, 0, 0, 15, 0, 0, 0, 2, 0, 0, 0, 1, return_}, {{16}});
     }},
    {"last instruction runs past the end", 41, [](ClassFileBuilder&) { return code({nop, sipush, 0}); }},
    {"code falls off its end", 34, [](ClassFileBuilder&) { return code({iconst_0, iconst_0, iadd}); }},

    // Arrays.
    {"baload on an int[]", 15, [](ClassFileBuilder&) {
       // baload has a code of its own, 15, whereas iaload or iastore on a wrong array gives the
       // general 4, as in the rows further up.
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
       // The value stored is itself an Object[], made on top of the String[] and the index.
       return code({iconst_1, anewarray, hi(string), lo(string), iconst_0, iconst_1, anewarray, hi(object),
                    lo(object), aastore, return_});
     }},
    {"aastore of an int", 18, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       // The first zero is the index and the second the value, an int where a reference must be.
       return code({iconst_1, anewarray, hi(object), lo(object), iconst_0, iconst_0, aastore, return_});
     }},
    {"arraylength of a String", 27, [](ClassFileBuilder& b) {
       int s = b.string("x");
       return code({ldc, lo(s), arraylength, pop, return_});
     }},
    {"multianewarray of more dimensions than the class", 28, [](ClassFileBuilder& b) {
       int array = b.classRef("[[I");
       // The class has two dimensions and the instruction asks for three.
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
       // Two longs fill four locals, so three cannot hold the arguments. This is reported as a
       // malformed class and not as a numbered verify error.
       Method m = withDescriptor("(JJ)V", {return_});
       m.maxLocals = 3;
       return m;
     }, "class format error in t.A"},
    {"getfield of a missing field", -1, [](ClassFileBuilder& b) {
       int f = b.fieldRef("t/B", b.nameAndType("nope", "I"));
       // Null serves as an object of any class, so the receiver passes and the missing field is
       // what gets reported.
       return code({aconst_null, getfield, hi(f), lo(f), pop, return_});
     }, "field not found: t.B.nope (used in t.A)"},
    {"invokestatic of an instance method", -1, [](ClassFileBuilder& b) {
       int length = b.methodRef("java/lang/String", b.nameAndType("length", "()I"));
       // String.length exists but needs an object, so the error names java.lang.String, the class
       // it was found in, and t.A as its user.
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
       // The goto skips to the new at 7, so nothing flows into the <init> at 3. Its frame claims
       // an object made at 7, which no instruction before it has created.
       return code({goto_, 0, 7, invokespecial, hi(init), lo(init), return_, new_, hi(object), lo(object), pop, return_},
                   {{3, {}, {ClassFileBuilder::uninitialized(7)}}, {7}});
     }},
    {"<init> on an initialized object", 25, [](ClassFileBuilder& b) {
       int init = objectInit(b);
       Method m = code({aload_0, invokespecial, hi(init), lo(init), return_});
       // An ordinary instance method: its `this` was initialized before the call, so a second
       // <init> is refused.
       m.access = 0x1;
       return m;
     }},
    {"invokeinterface with the fourth byte set", 35, [](ClassFileBuilder& b) {
       // Tag 11 is an interface method reference. The third operand byte counts argument words, 1
       // for the receiver alone, and the fourth must be 0.
       int run = b.entry(11, {b.classRef("java/lang/Runnable"), b.nameAndType("run", "()V")});
       return code({aconst_null, invokeinterface, hi(run), lo(run), 1, 1, return_});
     }},
    {"invokeinterface count one too small", 36, [](ClassFileBuilder& b) {
       int run = b.entry(11, {b.classRef("java/lang/Runnable"), b.nameAndType("run", "()V")});
       // The receiver counts as an argument, so run() needs a count of 1.
       return code({aconst_null, invokeinterface, hi(run), lo(run), 0, 0, return_});
     }},
    {"invokespecial of a class that is no superclass", 37, [](ClassFileBuilder& b) {
       int length = b.methodRef("java/lang/String", b.nameAndType("length", "()I"));
       int s = b.string("x");
       // invokespecial on a method that is no constructor is for the class itself and its
       // superclasses; String is neither to t.A.
       return code({ldc, lo(s), invokespecial, hi(length), lo(length), pop, return_});
     }},
    {"new of one class, <init> of another", 38, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       int init = b.methodRef("java/lang/String", b.nameAndType("<init>", "()V"));
       // The new makes an Object while the constructor called belongs to String; the two must name
       // one class.
       return code({new_, hi(object), lo(object), dup, invokespecial, hi(init), lo(init), pop, return_});
     }},
    {"this initialized by a class that is not the superclass", 38, [](ClassFileBuilder& b) {
       int init = b.methodRef("java/lang/String", b.nameAndType("<init>", "()V"));
       // The superclass here is java.lang.Object, so only its constructor or one of t.A may be
       // called on `this`.
       return constructor({aload_0, invokespecial, hi(init), lo(init), return_});
     }},
    {"this initialized inside a handler's range", 38, [](ClassFileBuilder& b) {
       int init = objectInit(b);
       int throwable = b.classRef("java/lang/Throwable");
       Method m = constructor({aload_0, invokespecial, hi(init), lo(init), return_, athrow});
       // The range from 1 up to 4 covers just the <init> call, while the frame at 5 still lists
       // `this` as uninitialized. The call changes local 0 inside the range, so that one frame
       // cannot describe the state before and after it.
       m.handlers = {ClassFileBuilder::handler(1, 4, 5, 0)};
       m.frames = {{5, {kThis}, {ClassFileBuilder::object(throwable)}}};
       return m;
     }},
    {"putfield on uninitialized this for the superclass's field", 44, [](ClassFileBuilder& b) {
       int f = b.fieldRef("t/B", b.nameAndType("f", "I"));
       // t.B declares f. Before the super constructor runs, a constructor may store only into
       // fields its own class declares.
       return constructor({aload_0, iconst_0, putfield, hi(f), lo(f), return_}, true);
     }},
    {"a method of the superclass called on an object of another class", 4, [](ClassFileBuilder& b) {
       int hash = b.methodRef("java/lang/Object", b.nameAndType("hashCode", "()I"));
       int s = b.string("x");
       // Object is a superclass of t.A, so the method may be named, but the object must be a t.A
       // as well and a String is not. The next row passes with `this`.
       Method m = code({ldc, lo(s), invokespecial, hi(hash), lo(hash), pop, return_});
       m.access = 0x1;
       return m;
     }},
    {"a method of the superclass called on this", 0, [](ClassFileBuilder& b) {
       int hash = b.methodRef("java/lang/Object", b.nameAndType("hashCode", "()I"));
       Method m = code({aload_0, invokespecial, hi(hash), lo(hash), pop, return_});
       m.access = 0x1;
       return m;
     }},

    // An object before its constructor has run is no reference: only the
    // local and stack moves, the frames and its "<init>" call take it.
    {"checkcast of an uninitialized object", 4, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       return code({new_, hi(object), lo(object), checkcast, hi(object), lo(object), pop, return_});
     }},
    {"checkcast of uninitialized this", 4, [](ClassFileBuilder& b) {
       int self = b.classRef("t/A");
       int init = objectInit(b);
       // The super call follows the cast, so the constructor is otherwise complete and the cast
       // alone is refused.
       return constructor({aload_0, checkcast, hi(self), lo(self), pop, aload_0, invokespecial, hi(init), lo(init),
                           return_});
     }},
    {"instanceof of an uninitialized object", 4, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       return code({new_, hi(object), lo(object), instanceof, hi(object), lo(object), pop, return_});
     }},
    {"aastore of an uninitialized object", 18, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       // A wrong value for aastore gives 18 and not the general 4, here as for the int and the
       // Object[] further up.
       return code({iconst_1, anewarray, hi(object), lo(object), iconst_0, new_, hi(object), lo(object), aastore,
                    return_});
     }},
    {"putfield of an uninitialized object", 4, [](ClassFileBuilder& b) {
       b.field(0x0, "o", "Ljava/lang/Object;");
       int o = b.fieldRef("t/A", b.nameAndType("o", "Ljava/lang/Object;"));
       int object = b.classRef("java/lang/Object");
       // The class made is exactly the field's type, so the store would pass if <init> had run.
       Method m = code({aload_0, new_, hi(object), lo(object), putfield, hi(o), lo(o), return_});
       m.access = 0x1;
       return m;
     }},
    {"areturn of an uninitialized object", 4, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       return withDescriptor("()Ljava/lang/Object;", {new_, hi(object), lo(object), areturn});
     }},
    {"an uninitialized object as an argument", 4, [](ClassFileBuilder& b) {
       int valueOf = b.methodRef("java/lang/String", b.nameAndType("valueOf", "(Ljava/lang/Object;)Ljava/lang/String;"));
       int object = b.classRef("java/lang/Object");
       return code({new_, hi(object), lo(object), invokestatic, hi(valueOf), lo(valueOf), pop, return_});
     }},
    {"athrow of an uninitialized Throwable", 4, [](ClassFileBuilder& b) {
       int throwable = b.classRef("java/lang/Throwable");
       // The class is Throwable itself, so the object is refused only because no constructor ran.
       return code({new_, hi(throwable), lo(throwable), athrow});
     }},
    {"monitorenter of an uninitialized object", 4, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       return code({new_, hi(object), lo(object), monitorenter, return_});
     }},
    {"monitorexit of uninitialized this", 4, [](ClassFileBuilder&) { return constructor({aload_0, monitorexit, return_}); }},
    {"if_acmpne of an uninitialized object", 4, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       // The frame at 7 expects an empty stack, which is what the branch leaves after taking both
       // operands.
       return code({new_, hi(object), lo(object), aconst_null, if_acmpne, 0, 3, return_}, {{7}});
     }},
    {"ifnull of an uninitialized object", 4, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       return code({new_, hi(object), lo(object), ifnull, 0, 3, return_}, {{6}});
     }},
    {"an uninitialized object kept in a local, then initialized", 0, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       int init = objectInit(b);
       // The copies are only moved about until <init> takes one. That also initializes the copy in
       // local 1, so the checkcast which was refused above now passes.
       return code({new_, hi(object), lo(object), astore_1, aload_1, dup, swap, pop, invokespecial, hi(init), lo(init),
                    aload_1, checkcast, hi(object), lo(object), pop, return_});
     }},

    // A class that failed, or has no class file, stays itself: assignable to
    // itself, java.lang.Object and interfaces; its members are left to the
    // translator, whose code throws when it runs.
    {"a value of a failed class used as an int[]", 4, [](ClassFileBuilder&) {
       // t.F is a plain class, so it can be told from an int[] without knowing its superclass.
       return withDescriptor("(Lt/F;)V", {aload_0, iconst_0, iaload, pop, return_});
     }},
    // Where its unknown supertypes decide, its own error says why.
    {"a value of a failed class read as a t.B", -1, [](ClassFileBuilder& b) {
       int f = b.fieldRef("t/B", b.nameAndType("f", "I"));
       // Whether t.F is a t.B depends on its superclass t.Nowhere, which cannot be loaded, so the
       // answer is that load error and not a verify code.
       return withDescriptor("(Lt/F;)V", {aload_0, getfield, hi(f), lo(f), pop, return_});
     }, "class not found: t.Nowhere"},
    {"a value of a failed class used as an Object", 0, [](ClassFileBuilder& b) {
       int hash = b.methodRef("java/lang/Object", b.nameAndType("hashCode", "()I"));
       return withDescriptor("(Lt/F;)V", {aload_0, invokevirtual, hi(hash), lo(hash), pop, return_});
     }},
    {"a static field of a failed class", 0, [](ClassFileBuilder& b) {
       int x = b.fieldRef("t/F", b.nameAndType("x", "I"));
       return code({getstatic, hi(x), lo(x), pop, return_});
     }},
    {"invokestatic of a class without a class file", 0, [](ClassFileBuilder& b) {
       int call = b.methodRef("t/Missing", b.nameAndType("call", "(I)Lt/Missing;"));
       // The descriptor alone gives the stack effect: one int is taken and a t.Missing is left,
       // which pop removes.
       return code({iconst_0, invokestatic, hi(call), lo(call), pop, return_});
     }},
    {"getstatic of a class without a class file", 0, [](ClassFileBuilder& b) {
       int s = b.fieldRef("t/Missing", b.nameAndType("s", "Ljava/lang/String;"));
       int length = b.methodRef("java/lang/String", b.nameAndType("length", "()I"));
       // The descriptor types the value as String, so String's own method can be called on it
       // although t.Missing was never loaded.
       return code({getstatic, hi(s), lo(s), invokevirtual, hi(length), lo(length), pop, return_});
     }},
    {"getfield of a class without a class file", 0, [](ClassFileBuilder& b) {
       int f = b.fieldRef("t/Missing", b.nameAndType("f", "I"));
       return withDescriptor("(Lt/Missing;)V", {aload_0, getfield, hi(f), lo(f), pop, return_});
     }},
    {"new, dup, <init> of a class without a class file", 0, [](ClassFileBuilder& b) {
       int missing = b.classRef("t/Missing");
       int init = b.methodRef("t/Missing", b.nameAndType("<init>", "()V"));
       int run = b.entry(11, {b.classRef("java/lang/Runnable"), b.nameAndType("run", "()V")});
       // One copy goes to <init> and the other to run(). An interface accepts the object although
       // nothing is known of what its class implements.
       return code({new_, hi(missing), lo(missing), dup, invokespecial, hi(init), lo(init), invokeinterface, hi(run),
                    lo(run), 1, 0, return_});
     }},
    {"invokeinterface of an interface without a class file", 0, [](ClassFileBuilder& b) {
       int run = b.entry(11, {b.classRef("t/Missing"), b.nameAndType("run", "()V")});
       return withDescriptor("(Ljava/lang/String;)V", {aload_0, invokeinterface, hi(run), lo(run), 1, 0, return_});
     }},
    {"an object of a class without a class file used as a String", 4, [](ClassFileBuilder& b) {
       int length = b.methodRef("java/lang/String", b.nameAndType("length", "()I"));
       // Refused with a verify code, unlike the t.F value read as a t.B above.
       return withDescriptor("(Lt/Missing;)V", {aload_0, invokevirtual, hi(length), lo(length), pop, return_});
     }},
    {"a catch type without a class file", 0, [](ClassFileBuilder& b) {
       int missing = b.classRef("t/Missing");
       Method m = code({nop, return_, pop, return_}, {{2, {}, {ClassFileBuilder::object(missing)}}});
       // The table and the frame both name t.Missing, which cannot be checked to be a Throwable
       // and is let through.
       m.handlers = {ClassFileBuilder::handler(0, 1, 2, missing)};
       return m;
     }},
    {"putfield on uninitialized this for a field of a class without a class file", 44, [](ClassFileBuilder& b) {
       int f = b.fieldRef("t/Missing", b.nameAndType("f", "I"));
       // The field is not one that t.A declares, so the rule of code 44 applies without loading
       // its class.
       return constructor({aload_0, iconst_0, putfield, hi(f), lo(f), return_});
     }},

    // Stack-map types at full width.
    {"a frame holding the object of a new at offset 40000", 0, [](ClassFileBuilder& b) {
       int object = b.classRef("java/lang/Object");
       int init = objectInit(b);
       // Pushes the new to 40000, beyond what a signed 16-bit number holds, so an offset read as
       // signed would turn negative.
       Bytes bytes(40000, nop);
       bytes.insert(bytes.end(), {new_, hi(object), lo(object), goto_, 0, 3, dup, invokespecial, hi(init), lo(init),
                                  pop, return_});
       // The goto at 40003 jumps to 40006, where the frame must tie the object on the stack to the
       // new at 40000 so that <init> accepts it.
       return code(bytes, {{40006, {}, {ClassFileBuilder::uninitialized(40000)}}});
     }},
    {"a frame naming a class entry above index 65528", 0, [](ClassFileBuilder& b) {
       b.utf8("java/lang/String");
       int nat = b.nameAndType("length", "()I");
       // Entered before the filler, because hardly any indices are left behind it.
       for (const char* text : {"m", "(Ljava/lang/String;)V", "Code", "StackMap", "t/A", "java/lang/Object"}) b.utf8(text);
       // An added Integer reveals the next free index, from which the filler is counted.
       int next = b.integer(0) + 1;
       Bytes filler;
       // Each filler entry is an Integer constant: tag 3 and four value bytes. There are 65529 -
       // next of them, so the next entry gets index 65529.
       for (int i = next; i < 65529; i++) filler.insert(filler.end(), {3, 0, 0, 0, 0});
       b.rawPool(filler, 65529 - next);
       int string = b.classRef("java/lang/String");
       // A method reference (tag 10) put together by hand, so that it uses the same high class
       // entry that the frame below names.
       int length = b.entry(10, {string, nat});
       Method m = withDescriptor("(Ljava/lang/String;)V", {goto_, 0, 3, aload_0, invokevirtual, hi(length), lo(length),
                                                           pop, return_});
       // The goto ends at 3, so this frame supplies the type of local 0, and String.length accepts
       // it only if the 16-bit index was read in full.
       m.frames = {{3, {ClassFileBuilder::object(string)}}};
       return m;
     }},
};

TEST_F(VerifierDefectTest, EachDefectGivesItsCode) {
  ClassSpace::Current current(runtimeSpace());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ClassRegistry::resetLoaded();  // a fresh t.A and t.B over the same library
    ClassFileBuilder b;
    // Must come before classA below, which closes the class file around what this put into the
    // builder.
    Method m = c.make(b);
    std::map<std::string, Bytes> files = {{"t.A", classA(b, m)}, {"t.B", classB()}, {"t.F", classF()}};
    ClassDescriptor* cls = nullptr;
    // Loading has to succeed in every row: the defects are for the verifier to find. An ASSERT
    // ends the whole test, since later steps need the class.
    ASSERT_FALSE(load("t.A", files, &cls));
    ClassDescriptor* superclass = nullptr;
    ASSERT_FALSE(load("t.B", files, &superclass));
    ClassDescriptor* failed = nullptr;
    // Loaded ahead of verification, so that t.F already stands as failed when t.A's code refers to
    // it. Success here would make the rows on failed classes meaningless.
    ASSERT_TRUE(load("t.F", files, &failed));
    LinkStatus status = Verifier::verifyClass(cls);
    if (c.code == 0) {
      EXPECT_FALSE(status) << status->message;
    } else if (c.error != nullptr) {
      EXPECT_TRUE(status);
      // EXPECT_TRUE does not stop the test, so an empty status must not be read.
      if (status) {
        EXPECT_EQ(status->message, c.error);
      }
    } else if (!status) {
      // Records the failure and lets the loop go on to the remaining rows.
      ADD_FAILURE() << "verifies";
    } else {
      // Numbered violations share one error kind and differ only in the number within the message.
      EXPECT_EQ(status->kind, LinkError::kNoClassDefFound);
      EXPECT_EQ(status->message, "verify error " + std::to_string(c.code) + " in t.A");
    }
  }
}

// A class that fails verification keeps its place in the hierarchy, so the
// classes using it verify the same whether it failed before them or after.
TEST_F(VerifierDefectTest, AFailedClassIsTheSameTypeWhicheverIsVerifiedFirst) {
  ClassSpace::Current current(runtimeSpace());
  const struct {
    const char* what;
    std::function<Method(ClassFileBuilder&)> make;
    // Null when t.A is to verify.
    const char* error;
  } rows[] = {
      {"a t.G (extends t.B) read as a t.B", [](ClassFileBuilder& b) {
         int f = b.fieldRef("t/B", b.nameAndType("f", "I"));
         return withDescriptor("(Lt/G;)V", {aload_0, getfield, hi(f), lo(f), pop, return_});
       }, nullptr},
      {"a t.G used as an int[]", [](ClassFileBuilder&) {
         return withDescriptor("(Lt/G;)V", {aload_0, iconst_0, iaload, pop, return_});
       }, "verify error 4 in t.A"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ClassRegistry::resetLoaded();
    // Two builders, because t.A and t.G each have a constant pool of their own.
    ClassFileBuilder b, g;
    // iadd on an empty stack: the class parses and loads, and fails only when it is verified.
    g.method(0x9, "broken", "()V", {g.code(1, 1, {iadd, return_})});
    std::map<std::string, Bytes> files = {{"t.A", classA(b, row.make(b))}, {"t.B", classB()}, {"t.G", g.build("t/G", "t/B")}};
    ClassDescriptor *cls = nullptr, *broken = nullptr;
    ASSERT_FALSE(load("t.A", files, &cls));
    ASSERT_FALSE(load("t.G", files, &broken));
    // Verified before t.G has been looked at, and again below once its failure is on record. Both
    // answers must be the same, or the result would depend on the order in which classes are
    // verified.
    LinkStatus before = Verifier::verifyClass(cls);
    LinkStatus failure = Verifier::verifyClass(broken);
    ASSERT_TRUE(failure);
    Linker::recordFailure(broken, *failure);  // as the class definer does
    LinkStatus after = Verifier::verifyClass(cls);
    for (const LinkStatus& status : {before, after}) {
      EXPECT_EQ(status ? status->message : "verifies", row.error != nullptr ? row.error : "verifies");
    }
  }
}

// An ecj-compiled class whose `dup; invokespecial <init>` is patched into
// `checkcast; nop`: the object is used before its constructor ran.
TEST_F(VerifierDefectTest, AnObjectCastBeforeItsConstructorRunsIsRefused) {
  ClassSpace::Current current(runtimeSpace());
  Bytes bytes;
  ASSERT_TRUE(testing::readClassFile(VYLO_TEST_CLASSES_DIR, "fixtures.verify.Fresh", &bytes));
  std::map<std::string, Bytes> files = {{"fixtures.verify.Fresh", bytes}};
  ClassDescriptor* cls = nullptr;
  ASSERT_FALSE(load("fixtures.verify.Fresh", files, &cls));
  // Shows that the class passes unpatched, so the refusal below comes from the patch.
  EXPECT_FALSE(Verifier::verifyClass(cls));  // as compiled

  // The same name is loaded a second time, so the first version has to go.
  ClassRegistry::resetLoaded();
  // Starts at 3 because the search looks back at the new, whose opcode and two index bytes come
  // right before the dup.
  size_t at = 3;
  while (at + 4 < bytes.size() && !(bytes[at - 3] == new_ && bytes[at] == dup && bytes[at + 1] == invokespecial)) at++;
  // Without a match the search stops where four bytes no longer fit, so this also catches a
  // fixture that has lost the pattern.
  ASSERT_LT(at + 4, bytes.size());
  Bytes patched = bytes;
  // dup and invokespecial take 1 + 3 bytes, checkcast and nop 3 + 1, so no offset in the method
  // moves. The class index is copied from the new, and both versions leave one object on the
  // stack: the missing <init> is the only difference.
  std::copy_n(Bytes{checkcast, bytes[at - 2], bytes[at - 1], nop}.begin(), 4, patched.begin() + static_cast<long>(at));
  files = {{"fixtures.verify.Fresh", patched}};
  ASSERT_FALSE(load("fixtures.verify.Fresh", files, &cls));
  LinkStatus status = Verifier::verifyClass(cls);
  ASSERT_TRUE(status);
  // The same code as the hand-made checkcast rows.
  EXPECT_EQ(status->message, "verify error 4 in fixtures.verify.Fresh");
}

}  // namespace
}  // namespace vylo
