// The verifier on the class library and the fixtures (all verify, and the
// invoke flag agrees with a scan of the opcodes), its type lattice, the frames
// it leaves for the translator, and randomly damaged methods of real class
// files (never a crash). Hand-made defects are in verifier_defect_test.cpp.
#include "compiler/verify/verifier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "classes/descriptor_codec.h"
#include "classes/descriptors.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/classfile/class_file_parser.h"
#include "tests/unit/class_space_fixture.h"

namespace vylo {
namespace {

// Whether the method's code holds an invoke instruction, by a plain scan.
bool scanForInvokes(const MethodInfo& m) {
  // Steps from one instruction to the next, so a byte inside an operand that happens to equal an
  // invoke opcode isn't counted.
  const uint8_t* code = m.bytecode.data();
  int length = static_cast<int>(m.bytecode.size());
  for (int pc = 0, n; pc < length; pc += n) {
    n = bc::instructionLength(code, length, pc);
    // A length of 0 means no instruction could be measured here; without this exit pc would stop
    // advancing and the loop would never end.
    if (n == 0) break;
    // The range covers invokevirtual, invokespecial, invokestatic and invokeinterface, whose
    // opcodes are consecutive; invokedynamic comes right after them and doesn't count.
    if (code[pc] >= bc::invokevirtual && code[pc] <= bc::invokeinterface) return true;
  }
  return false;
}

class VerifierTest : public testing::ClassSpaceTest {
 protected:
  // Runs before each test, so the library classes can be found by name in all of them.
  void SetUp() override { loadClassLibrary(); }

  // Verifies a class and checks that the invoke flag of each method matches its code.
  void expectVerifies(ClassDescriptor* cls) {
    // A status that tests true is a failure and carries a message. The flags are compared only
    // after this call succeeds.
    LinkStatus status = Verifier::verifyClass(cls);
    // A failed ASSERT returns from this helper alone, so the calling loop still goes on to the
    // remaining classes.
    ASSERT_FALSE(status) << status->message;
    for (const MethodInfo& m : ClassInfo::of(cls)->methods) {
      EXPECT_EQ(m.is(methodflag::kInvokes), scanForInvokes(m)) << Linker::nameOf(cls) << "." << MethodLookup::nameOf(m);
    }
  }
};

TEST_F(VerifierTest, EveryLibraryAndFixtureClassVerifies) {
  {
    // Name lookups go to the current class space. The inner block ends this setting before the
    // runtime space becomes current for the fixtures.
    ClassSpace::Current current(rom);
    for (const std::string& name : libraryClasses) {
      SCOPED_TRACE(name);
      expectVerifies(ClassRegistry::findByName(name, true));
    }
  }
  ClassSpace::Current current(runtimeSpace());
  std::vector<std::string> fixtures = classFilesUnder(VYLO_TEST_CLASSES_DIR);
  // With an empty list both loops below would pass without having verified anything.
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

// Each row asks whether a value of the first type may stand where the second is expected. Order
// matters: String to Object holds, Object to String doesn't.
TEST_F(VerifierTest, TypesFollowTheLattice) {
  ClassSpace::Current current(rom);
  auto named = [](const char* name) { return vtype::of(Linker::findClass(name, false, true)); };
  VType object = named("java.lang.Object"), string = named("java.lang.String"), runnable = named("java.lang.Runnable");
  VType throwable = named("java.lang.Throwable"), error = named("java.lang.Error");
  VType ints = named("[I"), strings = named("[Ljava.lang.String;"), objects = named("[Ljava.lang.Object;");
  VType newAt3 = vtype::uninitializedAt(3);
  VType missing = named("t.Nowhere"), missings = named("[Lt.Nowhere;");  // registered, never defined
  // The rows on missing classes mean something only while both types are unresolved, so the test
  // stops here if either one has been defined.
  ASSERT_TRUE(VerifierTypes::isUnresolved(missing) && VerifierTypes::isUnresolved(missings));
  const struct { VType actual, expected; bool assignable; } rows[] = {
      {vtype::kInt, vtype::kInt, true},           {vtype::kFloat, vtype::kTop, true},         {vtype::kFloat, vtype::kInt, false},
      {vtype::kLongSecond, vtype::kLongSecond, true}, {vtype::kLong, vtype::kDouble, false},  {vtype::kNull, vtype::kAnyReference, true},
      {vtype::kUninitializedThis, vtype::kAnyReference, true}, {newAt3, vtype::kAnyReference, true},
      {vtype::kInt, vtype::kAnyReference, false}, {vtype::kNull, string, true},           {vtype::kNull, vtype::kInt, false},
      {newAt3, object, false},              {vtype::kUninitializedThis, object, false}, {newAt3, newAt3, true},
      {newAt3, vtype::uninitializedAt(4), false}, {string, object, true},           {object, string, false},
      {string, runnable, true},             {error, throwable, true},             {throwable, error, false},
      {ints, object, true},                 {strings, objects, true},             {objects, strings, false},
      {ints, objects, false},               {vtype::kNull, ints, true},              {vtype::kInt, vtype::kNull, false},
      // an initialized reference: no uninitialized object
      {vtype::kNull, vtype::kReference, true},    {string, vtype::kReference, true},       {newAt3, vtype::kReference, false},
      {vtype::kUninitializedThis, vtype::kReference, false}, {vtype::kInt, vtype::kReference, false},
      // classes known only by name: themselves, java.lang.Object and interfaces
      {missing, missing, true},             {missing, object, true},              {missing, runnable, true},
      {missing, string, false},             {missing, ints, false},               {string, missing, false},
      {vtype::kNull, missing, true},           {missing, vtype::kReference, true},      {missings, objects, true},
      {missings, strings, false},           {vtype::kUnnamedClass, object, true},    {vtype::kUnnamedClass, ints, false},
      {vtype::kUnnamedClass, vtype::kUnnamedClass, true}, {vtype::kNull, vtype::kUnnamedClass, true},
      {string, vtype::kUnnamedClass, false},   {vtype::kUnnamedClass, missing, false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(VerifierTypes::isAssignable(r.actual, r.expected), r.assignable) << r.actual << " to " << r.expected;
  }
  // Boolean and short have no verifier type of their own and are checked as int.
  EXPECT_EQ(VerifierTypes::ofTypeCode(type::kBoolean), vtype::kInt);
  EXPECT_EQ(VerifierTypes::ofTypeCode(type::kShort), vtype::kInt);
  EXPECT_EQ(VerifierTypes::ofTypeCode(type::kDouble), vtype::kDouble);
  // Round trip: from a class type to its descriptor, on to that descriptor's class id, and back to
  // the same type.
  EXPECT_EQ(VerifierTypes::ofTypeCode(vtype::classOf(string)->classId), string);
  EXPECT_EQ(VerifierTypes::ofTypeCode(tc::kBadClass), vtype::kUnnamedClass);
  EXPECT_EQ(vtype::newOffsetOf(newAt3), 3);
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
  // Finds a method declared by the class itself. The name is interned in the current space's
  // table, so the space that owns the class must be current when this is called.
  auto method = [](ClassDescriptor* cls, const char* name, const char* descriptor) {
    int32_t id = ClassSpace::current().methodNames.intern(name);
    return MethodLookup::findDeclared(cls, static_cast<SymbolId>(id), DescriptorCodec::encodeMethod(descriptor));
  };
  ConstantPool& pool = *ClassInfo::of(program.cls)->pool;
  const MethodInfo* run = method(program.cls, "run", "([Ljava.lang.String;)I");
  ASSERT_NE(run, nullptr);
  ASSERT_FALSE(run->handlers.empty());
  StackMapView view(*run);
  // The handler table is flat, four words to an entry: the handler's pc is at h + 2 and the catch
  // type's pool index at h + 3. The bound leaves out a single trailing word: with 9 words, entries
  // start at 0 and 4, and word 8 isn't taken for a third.
  for (size_t h = 0; h + 1 < run->handlers.size(); h += 4) {
    int frame = view.frameAt(run->handlers[h + 2]);
    // Frame 0 is a valid answer; a negative one means that no frame is recorded at the handler's
    // pc.
    ASSERT_GE(frame, 0);
    FrameState state = StackMapTypes::read(*run, frame, pool);
    int catchIndex = run->handlers[h + 3];
    // A catch index of 0 names no class: such a handler takes everything thrown, so its stack
    // entry is Throwable.
    VType caught = catchIndex == 0 ? vtype::of(Linker::findClass("java.lang.Throwable", false, false))
                                   : vtype::of(pool.resolveClass(catchIndex, false));
    // Must stop the test on failure, as the next line reads stack[0].
    ASSERT_EQ(state.stack.size(), 1u);
    EXPECT_EQ(state.stack[0], caught);
    // Local 0 still holds the String array parameter at every handler of this method.
    EXPECT_EQ(state.locals[0], vtype::of(Linker::findClass("[Ljava.lang.String;", false, false)));
    EXPECT_FALSE(state.uninitializedThis);
  }

  const MethodInfo* chained = method(instructions.cls, "<init>", "(ZLjava.lang.String;)V");
  ASSERT_NE(chained, nullptr);
  StackMapView chainedView(*chained);
  ASSERT_GT(chainedView.frameCount(), 0);
  // Frame 0 is the first in the map and lies before the this(...) call. The receiver is then both
  // in local 0 and already pushed for that call, and the boolean parameter in local 1 reads as
  // int.
  FrameState state = StackMapTypes::read(*chained, 0, *ClassInfo::of(instructions.cls)->pool);
  EXPECT_TRUE(state.uninitializedThis);
  EXPECT_EQ(state.locals[0], vtype::kUninitializedThis);
  EXPECT_EQ(state.locals[1], vtype::kInt);
  EXPECT_EQ(state.stack[0], vtype::kUninitializedThis);
}

// Codes of the verifier's table.
bool isVerifyCode(int code) {
  // Leaves out 19, 21, 22 and 40 inside the range, and also 0, which is what atoi gives when no
  // number follows the prefix.
  return (code >= 1 && code <= 18) || code == 20 || (code >= 23 && code <= 39) || (code >= 41 && code <= 44) ||
         code == 120;
}

// Damages one method in place: code bytes overwritten, an opcode replaced,
// the code cut short, or a word of its handler table or a frame offset or
// type of its stack map changed (never the map's own list positions).
void damage(MethodInfo& m, std::mt19937& random) {
  // Picks from 0 to n - 1; n must not be 0, so the caller passes only methods that have code.
  auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
  std::vector<uint8_t>& code = m.bytecode;
  switch (random() % 5) {
    case 0:
      for (int i = 0, n = 1 + static_cast<int>(below(3)); i < n; i++) code[below(code.size())] = static_cast<uint8_t>(random());
      break;
    // Values run from 0 to 0xcb, two past jsr_w (0xc9), the last standard instruction. The
    // position is any byte, so the new value may also land in an operand.
    case 1: code[below(code.size())] = static_cast<uint8_t>(below(0xcc)); break;
    // Keeps at least one byte. The new length can equal the old one, which leaves the method
    // undamaged.
    case 2: code.resize(1 + below(code.size())); break;
    case 3:
      // The trailing word of the table is never picked. New values reach up to 7 past the end of
      // the code, so some pcs fall outside it.
      if (m.handlers.size() > 1) m.handlers[below(m.handlers.size() - 1)] = static_cast<int32_t>(below(code.size() + 8));
      break;
    default: {
      std::vector<size_t> words;  // frame offsets, then the types of every list
      int frames = m.stackMap.empty() ? 0 : static_cast<int>(m.stackMap[0]);
      for (int i = 1; i <= frames; i++) words.push_back(i);
      // Word 0 is the frame count, followed by one offset per frame and two list positions per
      // frame. The lists start after those, each a count and then that many types. With 2 frames
      // the offsets are words 1 and 2, the positions 3 to 6, and the first list starts at 7; if
      // word 7 holds 3, its types are 8 to 10 and the next list starts at 11.
      for (size_t at = 3 * frames + 1; at < m.stackMap.size(); at += 1 + m.stackMap[at]) {
        for (size_t t = 1; t <= m.stackMap[at]; t++) words.push_back(at + t);
      }
      // A method without a stack map has nothing to change, and below(0) would divide by zero.
      if (words.empty()) break;
      // a small type, or an object or uninitialized entry with any 16-bit operand
      uint32_t operand = static_cast<uint16_t>(random());
      // Each of the three kinds is drawn about a third of the time.
      uint32_t value = random() % 3 == 0   ? static_cast<uint32_t>(below(16))
                       : random() % 2 == 0 ? stackmap::kObject + operand
                                           : stackmap::kUninitialized + operand;
      // The picked word may be a frame offset, which then gets a type value as its new offset.
      m.stackMap[words[below(words.size())]] = value;
    }
  }
}

TEST_F(VerifierTest, DamagedMethodsFailCleanly) {
  // The fixed seed makes a failing round repeatable, as long as the class lists and their order
  // stay the same.
  std::mt19937 random(20261214);
  auto run = [&](const std::vector<ClassDescriptor*>& classes) {
    for (int round = 0; round < 1500; round++) {
      ClassDescriptor* cls = classes[random() % classes.size()];
      std::vector<MethodInfo>& methods = ClassInfo::of(cls)->methods;
      if (methods.empty()) continue;  // a marker interface
      MethodInfo& m = methods[random() % methods.size()];
      // Abstract and native methods have no bytecode to damage.
      if (m.bytecode.empty()) continue;
      // A full copy, since damage may touch the code, the handlers or the stack map, and may
      // change the code's length.
      MethodInfo original = m;
      damage(m, random);
      LinkStatus status = Verifier::verifyClass(cls);
      // Restored before any check or continue, so every round starts from undamaged methods and at
      // most one method is damaged at a time.
      m = original;
      // Damage can leave a method valid, or make it fail with another kind of message; both are
      // accepted. The prefix is 13 characters long, so the code number starts at index 13.
      if (!status || status->message.compare(0, 13, "verify error ") != 0) continue;
      int code = std::atoi(status->message.c_str() + 13);
      EXPECT_TRUE(isVerifyCode(code)) << status->message;
      // Rebuilds the whole message, so extra text after the number or a wrong class name is caught
      // too.
      EXPECT_EQ(status->message, "verify error " + std::to_string(code) + " in " + std::string(Linker::nameOf(cls)));
    }
  };
  std::vector<ClassDescriptor*> library, fixtures;
  {
    ClassSpace::Current current(rom);
    for (const std::string& name : libraryClasses) library.push_back(ClassRegistry::findByName(name, true));
    // Runs inside the block, while the library's own space is still current.
    run(library);
  }
  ClassSpace::Current current(runtimeSpace());
  std::vector<std::string> names = classFilesUnder(VYLO_TEST_CLASSES_DIR);
  ClassPathLoader loader = fixtureLoader();
  for (const std::string& name : names) {
    ClassPathLoader::Result r = loader.load(name);
    ASSERT_FALSE(r.error) << name;
    fixtures.push_back(r.cls);
  }
  // Continues the same random sequence, so the damage done to the fixtures also depends on the
  // draws made for the library.
  run(fixtures);
}

}  // namespace
}  // namespace vylo
