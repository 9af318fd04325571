// The parser on hand-made class files, each with one defect or one edge the
// format allows, and the whole loader on randomly damaged copies of real
// class files.
#include "compiler/classfile/class_file_parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <random>

#include "classes/constant_pool.h"
#include "compiler/classfile/class_linker.h"
#include "tests/unit/class_file_builder.h"
#include "tests/unit/class_space_fixture.h"
#include "tests/unit/damaged_class_files.h"

namespace vylo {
namespace {

using testing::ClassFileBuilder;
using Bytes = ClassFileBuilder::Bytes;

// Feeds hand-made class files to ClassFileParser::parseClass and checks the LinkStatus it returns:
// empty when the file parses, otherwise an error with an exact message and kind. The fixture loads
// the class library, makes the runtime space current and registers a new placeholder descriptor
// for each parse, which the parser fills in. Two tables of cases cover single defects and
// malformed names; other tests read the ClassInfo left by a good parse to check constants, the
// class initializer and stack maps. The last test damages real class files with a fixed random
// seed and loads the copies, first in the ROM space and then as suite classes.
constexpr const char* kFormatError = "class format error in t.A";

class ClassFileParserTest : public testing::ClassSpaceTest {
 protected:
  void SetUp() override {
    loadClassLibrary();
    current = std::make_unique<ClassSpace::Current>(runtimeSpace());
  }
  void TearDown() override { current.reset(); }

  // A fresh placeholder for the class t.A (or another name).
  ClassDescriptor* placeholder(const std::string& name = "t.A") {
    // A new descriptor is registered on each call, even for a name used before, so a case does not
    // see what an earlier parse left behind.
    auto* cls = static_cast<ClassDescriptor*>(memory.allocatePermanent(sizeof(ClassDescriptor)));
    ClassRegistry::registerClass(cls, name, memory.internString(name));
    return cls;
  }

  // The class wanted is t.A whatever name the bytes carry. The descriptor is handed out before
  // parsing, so the caller has it after a failure too.
  LinkStatus parse(const Bytes& bytes, ClassDescriptor** out = nullptr) {
    ClassDescriptor* cls = placeholder();
    if (out != nullptr) *out = cls;
    return ClassFileParser::parseClass(bytes.data(), bytes.size(), cls);
  }

  // Held by pointer so that the scope opens in SetUp, once the library is loaded, and closes in
  // TearDown, not with the fixture object's own life.
  std::unique_ptr<ClassSpace::Current> current;
};

// One method m()V that returns: the smallest well-formed class.
Bytes plainClass(ClassFileBuilder& b, ClassFileBuilder::Header h = {}) {
  // Adds to whatever the builder already holds: callers lay their defect first and get a file that
  // is otherwise well formed.
  b.method(0x1, "m", "()V", {b.returnCode()});
  return b.build("t/A", "java/lang/Object", h);
}

Bytes withHeader(int major, uint32_t magic) {
  ClassFileBuilder b;
  ClassFileBuilder::Header h;
  h.major = major;
  h.magic = magic;
  return plainClass(b, h);
}

// No member is made to use the added entries, so a refusal shows that the parser checks pool
// entries nothing depends on.
Bytes withPoolEntry(std::function<void(ClassFileBuilder&)> add) {
  ClassFileBuilder b;
  add(b);
  return plainClass(b);
}

// The attribute is made by a callback that gets the builder, because its name and constant must
// lie in the same pool as the field.
Bytes withField(uint32_t access, const std::string& descriptor, std::function<Bytes(ClassFileBuilder&)> attribute = {},
                uint32_t classAccess = 0x21) {
  ClassFileBuilder b;
  std::vector<Bytes> attributes;
  if (attribute) attributes.push_back(attribute(b));
  b.field(access, "f", descriptor, attributes);
  ClassFileBuilder::Header h;
  h.access = classAccess;
  // 0x200 marks an interface, which may not have the plain class's method with code. Leaving the
  // method out keeps the field as the only thing under test.
  if (classAccess & 0x200) return b.build("t/A", "java/lang/Object", h);
  return plainClass(b, h);
}

Bytes withMethods(std::function<void(ClassFileBuilder&)> add, uint32_t classAccess = 0x21) {
  ClassFileBuilder b;
  add(b);
  ClassFileBuilder::Header h;
  h.access = classAccess;
  return b.build("t/A", "java/lang/Object", h);
}

// The index is not checked, so a case can name an entry that does not exist, such as 4000.
Bytes constantValue(ClassFileBuilder& b, int index) {
  Bytes body;
  ClassFileBuilder::u2(body, index);
  return b.attribute("ConstantValue", body);
}

// Holds a function in place of bytes, so each file is built, with its own builder, only when its
// row runs.
struct Case {
  const char* what;
  std::function<Bytes()> make;
  const char* error;  // null: parses
};

TEST_F(ClassFileParserTest, DefectsGiveTheFormatErrorAndEdgesPass) {
  const Case cases[] = {
      {"well formed", [] { ClassFileBuilder b; return plainClass(b); }, nullptr},
      {"magic", [] { return withHeader(45, 0xcafebabf); }, kFormatError},
      {"major 44", [] { return withHeader(44, 0xcafebabe); }, kFormatError},
      {"major 49", [] { return withHeader(49, 0xcafebabe); }, kFormatError},
      {"major 48", [] { return withHeader(48, 0xcafebabe); }, nullptr},
      {"one byte short", [] { ClassFileBuilder b; Bytes x = plainClass(b); x.pop_back(); return x; }, kFormatError},
      {"cut after the pool", [] { ClassFileBuilder b; Bytes x = plainClass(b); x.resize(x.size() / 2); return x; },
       kFormatError},
      {"trailing byte", [] { ClassFileBuilder b; Bytes x = plainClass(b); x.push_back(0); return x; }, kFormatError},
      {"empty file", [] { return Bytes(); }, kFormatError},
      {"zero byte in Utf8", [] { return withPoolEntry([](ClassFileBuilder& b) { b.utf8Bytes(std::string("a\0b", 3)); }); },
       kFormatError},
      {"lead byte at the end of a Utf8",
       [] { return withPoolEntry([](ClassFileBuilder& b) { b.utf8Bytes("ab\xe0"); }); }, kFormatError},
      {"two-byte lead at the end", [] { return withPoolEntry([](ClassFileBuilder& b) { b.utf8Bytes("\xc3"); }); },
       kFormatError},
      {"C0 80 is the char 0", [] { return withPoolEntry([](ClassFileBuilder& b) { b.string("\xc0\x80"); }); }, nullptr},
      {"Utf8 length past the end",
       [] { return withPoolEntry([](ClassFileBuilder& b) { b.rawPool({1, 0xff, 0xff, 'a'}, 1); }); }, kFormatError},
      {"class index past the pool", [] { return withPoolEntry([](ClassFileBuilder& b) { b.entry(7, {999}); }); },
       kFormatError},
      {"class naming an Integer",
       [] { return withPoolEntry([](ClassFileBuilder& b) { b.entry(7, {b.integer(5)}); }); }, kFormatError},
      {"String naming index 0", [] { return withPoolEntry([](ClassFileBuilder& b) { b.entry(8, {0}); }); },
       kFormatError},
      {"tag 2", [] { return withPoolEntry([](ClassFileBuilder& b) { b.rawPool({2, 0, 0}, 1); }); }, kFormatError},
      {"tag 13", [] { return withPoolEntry([](ClassFileBuilder& b) { b.rawPool({13, 0, 0}, 1); }); }, kFormatError},
      {"long in the last slot",
       [] {
         ClassFileBuilder b;
         ClassFileBuilder::Header h;
         // Tag 5 and eight value bytes, counted as one entry. The tail lies behind the entries
         // build() adds, so the pool's stated end falls where the long's second slot should be.
         h.poolTail = {5, 0, 0, 0, 0, 0, 0, 0, 1};
         h.poolTailEntries = 1;
         return plainClass(b, h);
       },
       kFormatError},
      {"name-and-type used by a field and a method",
       [] {
         return withPoolEntry([](ClassFileBuilder& b) {
           int nat = b.nameAndType("x", "I");
           b.fieldRef("t/A", nat);
           b.methodRef("t/A", nat);
         });
       },
       kFormatError},
      {"unused name-and-type naming an Integer",
       [] { return withPoolEntry([](ClassFileBuilder& b) { b.entry(12, {b.integer(1), b.utf8("I")}); }); },
       kFormatError},
      {"bad class name", [] { return withPoolEntry([](ClassFileBuilder& b) { b.classRef("a;b"); }); }, kFormatError},
      {"super index 0",
       [] { ClassFileBuilder b; b.method(1, "m", "()V", {b.returnCode()}); return b.build("t/A", ""); }, kFormatError},
      {"an interface named twice",
       [] {
         ClassFileBuilder b;
         b.method(1, "m", "()V", {b.returnCode()});
         // Each name gets its own Class entry, so the two interface indices differ while the name
         // behind them is the same. A check that compared indices alone would let this file pass.
         return b.build("t/A", "java/lang/Object", {}, {"java/lang/Runnable", "java/lang/Runnable"});
       },
       kFormatError},
      {"two interfaces",
       [] {
         ClassFileBuilder b;
         b.method(0x401, "run", "()V", {});
         ClassFileBuilder::Header h;
         // Public, super and abstract (0x400), to go with the abstract run() that has no code.
         h.access = 0x421;
         return b.build("t/A", "java/lang/Object", h, {"java/lang/Runnable", "com/vylo/vm/Cleanup"});
       },
       nullptr},
      {"final abstract class",
       [] { ClassFileBuilder b; ClassFileBuilder::Header h; h.access = 0x411; return plainClass(b, h); }, kFormatError},
      {"interface field public static final", [] { return withField(0x19, "I", {}, 0x601); }, nullptr},
      {"interface field synthetic", [] { return withField(0x1019, "I", {}, 0x601); }, nullptr},
      {"interface field not public", [] { return withField(0x9, "I", {}, 0x601); }, kFormatError},
      {"public private field", [] { return withField(0x3, "I"); }, kFormatError},
      {"final volatile field", [] { return withField(0x50, "I"); }, kFormatError},
      {"255 dimensions", [] { return withField(0, std::string(255, '[') + "I"); }, nullptr},
      {"256 dimensions", [] { return withField(0, std::string(256, '[') + "I"); }, kFormatError},
      {"field descriptor with junk after", [] { return withField(0, "II"); }, kFormatError},
      {"boolean with an Integer constant",
       [] { return withField(0x18, "Z", [](ClassFileBuilder& b) { return constantValue(b, b.integer(1)); }); }, nullptr},
      {"boolean with a Long constant",
       [] { return withField(0x18, "Z", [](ClassFileBuilder& b) { return constantValue(b, b.longConstant(1)); }); },
       kFormatError},
      {"constant index past the pool",
       [] { return withField(0x18, "I", [](ClassFileBuilder& b) { return constantValue(b, 4000); }); }, kFormatError},
      {"duplicate method",
       [] {
         return withMethods([](ClassFileBuilder& b) {
           b.method(1, "m", "()V", {b.returnCode()});
           b.method(1, "m", "()V", {b.returnCode()});
         });
       },
       kFormatError},
      {"overloaded method",
       [] {
         return withMethods([](ClassFileBuilder& b) {
           b.method(1, "m", "()V", {b.returnCode()});
           // The same name with another descriptor is another method. Its two locals are the
           // receiver and the int argument.
           b.method(1, "m", "(I)V", {b.code(0, 2, {0xb1})});
         });
       },
       nullptr},
      {"code length 0", [] { return withMethods([](ClassFileBuilder& b) { b.method(1, "m", "()V", {b.code(0, 1, {})}); }); },
       kFormatError},
      {"abstract method with code",
       [] { return withMethods([](ClassFileBuilder& b) { b.method(0x401, "m", "()V", {b.returnCode()}); }, 0x421); },
       kFormatError},
      {"method without code", [] { return withMethods([](ClassFileBuilder& b) { b.method(1, "m", "()V", {}); }); },
       kFormatError},
      {"two Code attributes",
       [] { return withMethods([](ClassFileBuilder& b) { b.method(1, "m", "()V", {b.returnCode(), b.returnCode()}); }); },
       kFormatError},
      {"static constructor", [] { return withMethods([](ClassFileBuilder& b) { b.method(9, "<init>", "()V", {b.returnCode()}); }); },
       kFormatError},
      {"interface method not abstract",
       [] { return withMethods([](ClassFileBuilder& b) { b.method(1, "m", "()V", {b.returnCode()}); }, 0x601); },
       kFormatError},
      {"code attribute longer than its content",
       [] {
         return withMethods([](ClassFileBuilder& b) {
           Bytes code = b.returnCode();
           // The bytes are a two-byte name index and a four-byte length, so index 5 is the
           // length's low byte. It goes from 13 to 14 and the byte pushed next fills the gap: the
           // attribute fits the file, and only the content inside it ends too early.
           code[5]++;  // the attribute length's low byte
           code.push_back(0);
           b.method(1, "m", "()V", {code});
         });
       },
       kFormatError},
      {"handler end before start",
       [] {
         return withMethods([](ClassFileBuilder& b) {
           // The row reads start 1, end 0, handler 0, catch type 0. Both offsets lie inside the
           // two bytes of code, so their order is the only defect.
           b.method(1, "m", "()V", {b.code(1, 1, {0, 0xb1}, {0, 1, 0, 0, 0, 0, 0, 0}, {}, 1)});
         });
       },
       kFormatError},
      {"handler count past the end",
       [] { return withMethods([](ClassFileBuilder& b) { b.method(1, "m", "()V", {b.code(1, 1, {0xb1}, {}, {}, 400)}); }); },
       kFormatError},
      {"exceptions naming a Utf8",
       [] {
         return withMethods([](ClassFileBuilder& b) {
           Bytes body;
           ClassFileBuilder::u2(body, 1);
           // An exceptions list holds indices of Class entries; this one points straight at a
           // Utf8.
           ClassFileBuilder::u2(body, b.utf8("x"));
           b.method(1, "m", "()V", {b.returnCode(), b.attribute("Exceptions", body)});
         });
       },
       kFormatError},
      {"stack map outside code",
       [] {
         return withMethods([](ClassFileBuilder& b) {
           // The body is a well-formed map of no frames, so it is refused for its place beside
           // Code and not inside it.
           b.method(1, "m", "()V", {b.returnCode(), b.attribute("StackMap", {0, 0})});
         });
       },
       kFormatError},
      {"stack map tag 9",
       [] {
         return withMethods([](ClassFileBuilder& b) {
           // One frame at offset 0 with one local and an empty stack. The local's tag is 9, one
           // past the highest tag, 8.
           b.method(1, "m", "()V", {b.code(1, 1, {0xb1}, {}, {b.attribute("StackMap", {0, 1, 0, 0, 0, 1, 9, 0, 0})})});
         });
       },
       kFormatError},
      {"stack map long over the bound",
       [] {
         return withMethods([](ClassFileBuilder& b) {
           // The same frame with tag 4, a long. It needs two local slots and the method declares
           // one.
           b.method(1, "m", "()V", {b.code(1, 1, {0xb1}, {}, {b.attribute("StackMap", {0, 1, 0, 0, 0, 1, 4, 0, 0})})});
         });
       },
       kFormatError},
      {"unknown attributes are skipped",
       [] { return withMethods([](ClassFileBuilder& b) { b.method(1, "m", "()V", {b.returnCode(), b.attribute("Odd", {1, 2, 3})}); }); },
       nullptr},
  };
  // The status is an optional error, so it tests true when the file was refused.
  for (const Case& c : cases) {
    LinkStatus status = parse(c.make());
    if (c.error == nullptr) {
      EXPECT_FALSE(status) << c.what << ": " << status->message;
    } else {
      // Stops the whole test when a defect is accepted, because the lines below read the error
      // through the optional.
      ASSERT_TRUE(status) << c.what;
      EXPECT_EQ(status->message, c.error) << c.what;
      EXPECT_EQ(status->kind, LinkError::kError) << c.what;
    }
  }
}

TEST_F(ClassFileParserTest, MalformedClassNamesAreRefusedAndRegisterNothing) {
  auto clinit = [](const char* descriptor) {
    // Access 8 is static, and the method has code, so the descriptor is the only thing wrong with
    // the initialiser.
    return withMethods([=](ClassFileBuilder& b) { b.method(8, "<clinit>", descriptor, {b.returnCode()}); });
  };
  auto classEntry = [](const char* name) {
    return withPoolEntry([=](ClassFileBuilder& b) { b.classRef(name); });
  };
  const Case cases[] = {
      {"empty class in a field type", [] { return withField(0, "L;"); }, kFormatError},
      {"array of an empty class", [] { return withField(0, "[L;"); }, kFormatError},
      {"empty class in a method descriptor",
       [] { return withMethods([](ClassFileBuilder& b) { b.method(0x109, "m", "(L;)V", {}); }); }, kFormatError},
      {"empty classes in an initialiser's descriptor", [=] { return clinit("(L;L;L;L;)V"); }, kFormatError},
      {"initialiser descriptor of no shape", [=] { return clinit("V"); }, kFormatError},
      {"empty Class entry", [=] { return classEntry(""); }, kFormatError},
      {"separator first", [=] { return classEntry("/a"); }, kFormatError},
      {"separator last", [=] { return classEntry("a/"); }, kFormatError},
      {"two separators", [=] { return classEntry("a//b"); }, kFormatError},
      {"dot and slash together", [=] { return classEntry("a./b"); }, kFormatError},
      {"bracket inside a name", [=] { return classEntry("a[b"); }, kFormatError},
      {"semicolon inside an array's class", [=] { return classEntry("[La;b;"); }, kFormatError},
      {"array class without its semicolon", [=] { return classEntry("[La/b"); }, kFormatError},
      {"separator last in a field type", [] { return withField(0, "La/;"); }, kFormatError},
      {"empty field name",
       [] { return withMethods([](ClassFileBuilder& b) { b.field(0, "", "I"); b.method(0x109, "m", "()V", {}); }); },
       kFormatError},
      {"nested class name", [=] { return classEntry("a/b$C"); }, nullptr},
      {"array of a packaged class", [=] { return classEntry("[[La/b/C;"); }, nullptr},
  };
  // Registering nothing: the next placeholder's id follows the class parsed.
  auto nextId = [n = 0]() mutable { return Linker::findClass("probe.P" + std::to_string(n++), false, true)->classId; };
  for (const Case& c : cases) {
    // Each probe looks up a name not used before and so registers a class itself. New ids run
    // downwards: from a probe of 50, the next may be 47 at the lowest, and a class registered by
    // the refused parse would push it further down.
    int before = nextId();
    LinkStatus status = parse(c.make());
    if (c.error == nullptr) {
      EXPECT_FALSE(status) << c.what << ": " << status->message;
    } else {
      ASSERT_TRUE(status) << c.what;
      EXPECT_EQ(status->message, c.error) << c.what;
      EXPECT_GE(nextId(), before - 3) << c.what;  // t.A and the probe (and the one id skipped)
    }
  }
  // The linker's own lookup must refuse such names too, here in dotted form. No file is being
  // parsed, and the expected message ends after "in " with no class name.
  for (const char* name : {"", "a..b", ".a", "a.", "a;b", "[L;", "[La..b;"}) {
    EXPECT_EQ(guard([&] { Linker::findClass(name, false, true); })->message, "class format error in ") << name;
  }
}

// The file is well formed but names t/B where t.A is wanted. That gives the kind for a missing
// class, not the one for a format error, and the message names the class wanted.
TEST_F(ClassFileParserTest, AFileOfAnotherClassIsNotFound) {
  ClassFileBuilder b;
  b.method(1, "m", "()V", {b.returnCode()});
  Bytes bytes = b.build("t/B", "java/lang/Object");
  LinkStatus status = parse(bytes);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->kind, LinkError::kNoClassDefFound);
  EXPECT_EQ(status->message, "class not found: t.A (used in t.A)");
}

// Field names fill the suite's symbol table: 12,000 distinct ones load; a
// class bringing more than the table's room fails alone with the limit in its
// error, and the names it brought leave with it, so the next class loads.
TEST_F(ClassFileParserTest, ManyFieldNamesLoadUpToTheTablesRoomAndNoFurther) {
  // The prefix keeps the three classes' names apart, so each class brings names the table does not
  // yet hold.
  auto fields = [](const std::string& prefix, int count) {
    ClassFileBuilder b;
    for (int i = 0; i < count; i++) b.field(0x1, prefix + std::to_string(i), "I");
    return b;
  };
  ClassFileBuilder twelve = fields("i", 12000);
  EXPECT_FALSE(parse(twelve.build("t/A", "java/lang/Object")));

  // 40,000 is over the table's 32,640 without counting earlier names, yet still fits the two-byte
  // field count, so the name limit is what refuses the class.
  ClassFileBuilder huge = fields("f", 40000);
  Bytes file = huge.build("t/Huge", "java/lang/Object");
  ClassDescriptor* cls = placeholder("t.Huge");
  LinkStatus status = ClassFileParser::parseClass(file.data(), file.size(), cls);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->message, "class too large: more distinct names than the 32640 a suite may use in t.Huge");

  // Together with the first class this makes 24,000 field names. They fit only if the 40,000
  // refused above no longer take up room.
  ClassFileBuilder after = fields("g", 12000);
  Bytes next = after.build("t/Next", "java/lang/Object");
  EXPECT_FALSE(ClassFileParser::parseClass(next.data(), next.size(), placeholder("t.Next")));
}

TEST_F(ClassFileParserTest, StoredStaticConstantsGetASyntheticInitializer) {
  ClassFileBuilder b;
  b.field(0x8, "counted", "I", {constantValue(b, b.integer(7))});
  b.field(0x18, "fixed", "J", {constantValue(b, b.longConstant(0x0123456789abcdefull))});
  b.field(0x8, "zero", "C", {constantValue(b, b.string("\xc0\x80"))});  // a String for a char: refused
  Bytes refused = plainClass(b);
  // The first two fields are sound, as the second builder shows, so the String constant on a char
  // field is what refuses the file.
  EXPECT_TRUE(parse(refused));

  ClassFileBuilder ok;
  ok.field(0x8, "counted", "I", {constantValue(ok, ok.integer(7))});
  ok.field(0x18, "fixed", "J", {constantValue(ok, ok.longConstant(0x0123456789abcdefull))});
  ok.field(0x18, "text", "Ljava/lang/String;", {constantValue(ok, ok.string("\xc0\x80"))});
  ClassDescriptor* cls;
  ASSERT_EQ(parse(plainClass(ok), &cls), std::nullopt);
  ClassInfo& info = *ClassInfo::of(cls);
  // Static but not final (access 8), so its value is one for the initializer to store. The two
  // other fields are static final (0x18).
  EXPECT_EQ(info.fields[0].access & fieldflag::kStoredConstant, fieldflag::kStoredConstant);
  EXPECT_EQ(info.fields[0].value, 7u);
  // A long is split over two words, the high half in value and the low half in value2.
  EXPECT_EQ(info.fields[1].value, 0x01234567u);
  EXPECT_EQ(info.fields[1].value2, 0x89abcdefu);
  EXPECT_TRUE(info.fields[1].access & fieldflag::kInlinedConstant);
  // For a String constant, value holds the address of the string object.
  auto* text = reinterpret_cast<StringObject*>(static_cast<uintptr_t>(info.fields[2].value));
  // The two bytes C0 80 decode to a single char 0, so the count is 1 and not 2 or 0.
  ASSERT_EQ(text->count, 1);
  EXPECT_EQ(stringChars(text)[0], 0);
  // The builder wrote only m(), so the initializer found at the end of the list was added by the
  // parser. It has nothing but a return as bytecode.
  const MethodInfo& init = info.methods.back();
  EXPECT_EQ(init.nameId, names::kClinit);
  EXPECT_EQ(init.descriptor, method::kVoidNoArgs);
  EXPECT_EQ(init.access, methodflag::kClassInitializer | method::kStatic);
  // The number of stored constants, negated: only "counted" is one.
  EXPECT_EQ(init.staticValueCount, -1);
  EXPECT_EQ(init.bytecode, std::vector<uint8_t>{0xb1});
}

TEST_F(ClassFileParserTest, TheStaticValueCountKeepsItsFullWidth) {
  ClassFileBuilder b;
  int seven = b.integer(7);
  constexpr int kStored = 40000;  // beyond a signed 16-bit slot
  const char* types[] = {"Z", "C", "B", "S", "I"};  // each takes an Integer constant
  // Five fields of different types share each name, so 40,000 fields need just 8,000 names and
  // stay clear of the symbol table's limit. They also share one Integer entry.
  for (int i = 0; i < kStored; i++) b.field(0x8, "f" + std::to_string(i / 5), types[i % 5], {constantValue(b, seven)});
  // This class brings its own initializer, so the count has to go on that method and not on an
  // added one.
  b.method(0x8, "<clinit>", "()V", {b.returnCode()});
  ClassDescriptor* cls;
  ASSERT_EQ(parse(b.build("t/A", "java/lang/Object"), &cls), std::nullopt);
  const MethodInfo& init = ClassInfo::of(cls)->methods.back();
  // A signed 16-bit slot would turn -40000 into 25536.
  EXPECT_EQ(init.staticValueCount, -kStored);
  EXPECT_EQ(init.slot, 0);  // preparation makes it -1, as for any static method
}

TEST_F(ClassFileParserTest, EqualStackMapListsAreStoredOnce) {
  ClassFileBuilder b;
  int object = b.classRef("java/lang/Object");
  // two frames whose locals are both [int, Object]; the second has a stack [int]
  Bytes map = {0, 2,
               0, 1, 0, 2, 1, 7, static_cast<uint8_t>(object >> 8), static_cast<uint8_t>(object), 0, 0,
               0, 2, 0, 2, 1, 7, static_cast<uint8_t>(object >> 8), static_cast<uint8_t>(object), 0, 1, 1};
  // Three bytes of code make offsets 1 and 2 valid for the frames. The method is static, so its
  // two locals are exactly the int and the Object.
  b.method(9, "m", "(ILjava/lang/Object;)V", {b.code(1, 2, {0, 0, 0xb1}, {}, {b.attribute("StackMap", map)})});
  ClassDescriptor* cls;
  ASSERT_EQ(parse(b.build("t/A", "java/lang/Object"), &cls), std::nullopt);
  const std::vector<uint32_t>& m = ClassInfo::of(cls)->methods[0].stackMap;
  // [2][1 2][locals0 stack0 locals1 stack1] then the pool: [2 int obj][1 int]
  std::vector<uint32_t> expected = {2, 1, 2, 7, 0, 7, 10, 2, 1, static_cast<uint32_t>(7 + object), 1, 1};
  // The four words after the offsets are positions in this same vector, with 0 for an empty list.
  // Both frames' locals point to word 7, the list of int and Object, and the second stack points
  // to word 10, the list of one int. An object type is written as 7 plus its pool index.
  EXPECT_EQ(m, expected);
}

// Damaged copies of real class files, each registered beside its original
// (whose supertypes it takes): every copy is refused with a loader's error,
// or it parses, prepares, verifies and gets its tables. 25 copies of each
// file here; VYLO_CLASS_DAMAGE_ROUNDS=N makes a campaign of more (README).
class DamagedClassFiles : public ClassFileParserTest {
 protected:
  testing::DamagedCopyLoader copies{memory};

  // Damages each file `rounds` times; answers how many copies were refused.
  int damageAll(const std::string& root, const std::vector<std::string>& names, int rounds, std::mt19937& random) {
    int refused = 0;
    for (const std::string& name : names) {
      Bytes original;
      EXPECT_TRUE(testing::readClassFile(root, name, &original)) << name;
      // A file that could not be read has already recorded a failure above; skipping it lets the
      // other files run.
      if (original.size() < 2) continue;
      for (int round = 0; round < rounds; round++) {
        // Each round starts from the untouched bytes, so damage does not pile up and a failing
        // round depends on one act of damage only.
        Bytes damaged = original;
        // The round number cycles through damage kinds 0 to 3, so fewer than four rounds leave
        // some kinds untried.
        testing::damageClassFile(damaged, round % 4, random);
        LinkStatus status = copies.load(name, damaged);
        // A copy that still loads is a good outcome too, since damage may hit bytes that do not
        // matter. Only refusals are counted and have their error checked.
        if (!status) continue;
        refused++;
        EXPECT_TRUE(testing::isLoaderError(*status)) << name << " round " << round << ": \"" << status->message << "\"";
      }
    }
    return refused;
  }
};

TEST_F(DamagedClassFiles, AreRefusedWithALoaderErrorOrLoadAndVerify) {
  // One generator serves both passes, so adding a class file or changing the rounds also changes
  // the damage done to the files after it.
  std::mt19937 random(1234);  // fixed: the same damage on every run
  const char* wanted = std::getenv("VYLO_CLASS_DAMAGE_ROUNDS");
  // A value that is not a number gives 0 rounds; nothing is refused then and the last check fails.
  const int rounds = wanted != nullptr ? std::atoi(wanted) : 25;
  int refused;
  {
    // Lasts to the end of the block, so the fixtures below are loaded and damaged outside the ROM
    // space.
    ClassSpace::Current romMode(rom);  // the library as the ROM builder reads it
    refused = damageAll(VYLO_CLASSES_DIR, libraryClasses, rounds, random);
  }
  std::vector<std::string> fixtures = classFilesUnder(VYLO_TEST_CLASSES_DIR);
  ClassPathLoader loader = fixtureLoader();
  // The undamaged fixtures are all loaded first, because each damaged copy takes its supertypes
  // from its original.
  for (const std::string& name : fixtures) ASSERT_FALSE(loader.load(name).error) << name;
  refused += damageAll(VYLO_TEST_CLASSES_DIR, fixtures, rounds, random);  // as suite classes
  // Guards against a run that proves nothing, such as one where the damage leaves the bytes as
  // they were and each copy loads.
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace vylo
