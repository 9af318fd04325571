// The services native code calls: throwing upcalls from inside a native
// routine, string and array makers, C-string conversions, and the checked
// native interface with its fatal messages.
#include "vm/upcalls.h"

#include <cstring>
#include <string>

#include "classes/class_registry.h"
#include "classes/rom_symbol_builder.h"
#include "classes/symbol_table.h"
#include "classes/utf8.h"
#include "tests/unit/kernel_fixture.h"
#include "vm/java_string.h"
#include "vm/kni.h"

// Runs native routines under a compiled Java frame and checks what comes back. Where an upcall may
// throw, the test goes through fromJava, which enters test_call_native with a routine and one
// argument word and tells a caught exception from a normal result; the other services are called
// straight from C++. Misuse ends the process, so those calls sit in EXPECT_DEATH, which runs them
// in a child and leaves this process's heap and call area as they were. The native call area is
// shared by the calls of a test, so a test that fills it puts the top back at the end.
extern "C" void test_call_native();

namespace vylo::testing {
namespace {

class UpcallTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    classes.registerAll();
  }
  // Calls native(argument) from a compiled frame whose handler catches
  // everything: the caught exception, or null when the native returned
  // (its result is then in `returned`).
  ObjectHeader* fromJava(uint32_t (*native)(uint32_t), uint32_t argument) {
    // The routine's address travels as the second argument word, after its own argument, so
    // pointers must fit in 32 bits here.
    JavaCall call = {reinterpret_cast<CodeAddress>(&test_call_native),
                     {argument, reinterpret_cast<uint32_t>(native), 0, 0}, {0, 0}, nullptr};
    // Null means that no exception left the compiled frame; one thrown by the native is caught
    // inside it and reported through the result words.
    EXPECT_EQ(vylo_call_java(&call), nullptr);
    // Stored in both cases: after a catch this word is the exception's address, so `returned`
    // means something only when fromJava answers null.
    returned = call.result[0];
    // The second result word tells the cases apart; the first alone could be either a value or a
    // reference.
    return call.result[1] != 0 ? reinterpret_cast<ObjectHeader*>(call.result[0]) : nullptr;
  }
  // Narrows each 16-bit char to one byte, so it suits ASCII text only: 0x20ac would come out as
  // 0xac.
  static std::string ascii(const StringObject* s) {
    std::string out;
    for (int i = 0; i < s->count; i++) out.push_back(static_cast<char>(stringChars(s)[i]));
    return out;
  }
  // Reads the message slot at its byte offset in the object. The exception must not be null, so
  // callers check it first; the answer is null when it was thrown without a message.
  static const StringObject* messageOf(const ObjectHeader* e) {
    return *reinterpret_cast<StringObject* const*>(reinterpret_cast<const uint8_t*>(e) + layout::Throwable::message);
  }
  StringObject* string(const char* text) { return JavaString::fromAsciiOrNull(text); }

  uint32_t returned = 0;
};

// There is no return statement because the throw leaves this frame for the Java handler and
// control does not come back here.
uint32_t throwByKind(uint32_t kind) { Vylo_ThrowByKind(static_cast<int32_t>(kind)); }

TEST_F(UpcallTest, ThrowByKindInsideANativeIsCaughtByItsJavaCaller) {
  const std::pair<int, KnownClass> kinds[] = {
      {0, KnownClass::NullPointerException},      {1, KnownClass::ArrayIndexOutOfBoundsException},
      {16, KnownClass::StringIndexOutOfBoundsException}, {17, KnownClass::IllegalArgumentException},
      {19, KnownClass::IOException},              {20, KnownClass::IndexOutOfBoundsException},
  };
  // A throw skips the native's normal return, so unwinding must drop what the call put on the
  // area. The top is compared after each kind, since a leak of one word per throw would otherwise
  // add up unseen.
  uint32_t* top = NativeCalls::top();
  for (auto [kind, cls] : kinds) {
    EXPECT_TRUE(is(fromJava(&throwByKind, kind), cls)) << kind;
    EXPECT_EQ(NativeCalls::top(), top);
  }
  // Compared by identity, not by class: kind 18 must deliver the one object that
  // Heap::outOfMemoryError() answers.
  EXPECT_EQ(fromJava(&throwByKind, 18), Heap::outOfMemoryError());
}

uint32_t throwByName(uint32_t name) {
  Vylo_ThrowByClassName(reinterpret_cast<const char*>(name));
  return 99;  // an unknown class: the upcall returned
}
uint32_t throwNew(uint32_t name) {
  // The literal is split because \xa9 followed by the c of "cran" would be read as one longer hex
  // escape. The nine bytes decode to eight chars, with 0xe9 at index 3.
  Vylo_ThrowNew(reinterpret_cast<const char*>(name), "no \xc3\xa9" "cran");
  return 99;
}

TEST_F(UpcallTest, ThrowByClassNameThrowsKnownClassesAndReturnsForOthers) {
  // This name is written with slashes and the one given to throwNew below with dots; both forms
  // must find their class.
  ObjectHeader* e = fromJava(&throwByName, reinterpret_cast<uint32_t>("java/lang/IllegalStateException"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->vtable->klass, classes.known("java.lang.IllegalStateException"));
  EXPECT_EQ(messageOf(e), nullptr);
  EXPECT_EQ(fromJava(&throwByName, reinterpret_cast<uint32_t>("p/NoSuchClass")), nullptr);
  // The 99 shows that the native went on after the upcall, so an unknown class name neither throws
  // nor stops the VM.
  EXPECT_EQ(returned, 99u);

  e = fromJava(&throwNew, reinterpret_cast<uint32_t>("java.io.IOException"));
  ASSERT_TRUE(is(e, KnownClass::IOException));
  ASSERT_NE(messageOf(e), nullptr);
  EXPECT_EQ(messageOf(e)->count, 8);
  EXPECT_EQ(stringChars(messageOf(e))[3], 0xe9);
}

// A count of 7 selects a null pointer, so one word can ask for each case: 2 is valid, 7 tests the
// null check and -1 tests the length check with a valid pointer.
uint32_t newStringChars(uint32_t count) {
  static const uint16_t chars[] = {'o', 'k'};
  return reinterpret_cast<uint32_t>(Vylo_NewStringChars(count == 7 ? nullptr : chars, static_cast<int32_t>(count)));
}

TEST_F(UpcallTest, StringMakersCheckTheirArguments) {
  ASSERT_EQ(fromJava(&newStringChars, 2), nullptr);
  EXPECT_EQ(ascii(reinterpret_cast<StringObject*>(returned)), "ok");
  EXPECT_TRUE(is(fromJava(&newStringChars, 7), KnownClass::NullPointerException));
  EXPECT_TRUE(is(fromJava(&newStringChars, static_cast<uint32_t>(-1)), KnownClass::NegativeArraySizeException));
  // The makers from here on are called without a Java frame to catch anything, so a bad argument
  // must give null and not a throw.
  EXPECT_EQ(Vylo_NewStringCharsOrNull(nullptr, 3), nullptr);
  EXPECT_EQ(Vylo_NewStringOfLengthOrNull(-1), nullptr);
  EXPECT_EQ(Vylo_NewStringOfLength(3)->count, 3);
  EXPECT_EQ(Vylo_NewStringUTF(nullptr), nullptr);
  EXPECT_EQ(Vylo_NewByteArray(-1), nullptr);
  EXPECT_EQ(Vylo_NewIntArray(3)->length, 3);
}

TEST_F(UpcallTest, ModifiedUtf8DecodesAndStopsAtTheEnd) {
  struct Case {
    const char* bytes;
    int32_t length;  // -1: NUL-terminated
    std::vector<uint16_t> chars;
  };
  // The first row has one, two and three byte forms: c3 a9 gives 3 * 64 + 0x29 = 0xe9, and e2 82
  // ac gives 0x2000 + 0x80 + 0x2c = 0x20ac. The pair c0 80 stands for char 0, which lets a
  // NUL-terminated text contain it.
  const Case cases[] = {
      {"a\xc3\xa9\xe2\x82\xac", -1, {'a', 0xe9, 0x20ac}},
      {"\xc0\x80x", -1, {0, 'x'}},
      {"ab\xc3", -1, {'a', 'b'}},      // the NUL ends it even after a lead byte
      {"ab\xe2\x82", -1, {'a', 'b'}},  // ... or inside a sequence
      {"a\xc3\xa9", 2, {'a'}},         // a sequence cut short by the count is dropped
      {"a/b", 3, {'a', '/', 'b'}},
  };
  for (const Case& c : cases) {
    StringObject* s = Vylo_NewStringUTFLenOrNull(c.bytes, c.length);
    ASSERT_NE(s, nullptr);
    // Compares by count, so the embedded char 0 of the second row does not cut the comparison
    // short.
    EXPECT_EQ(std::vector<uint16_t>(stringChars(s), stringChars(s) + s->count), c.chars) << c.bytes;
  }
  // Counting must agree with decoding about a cut sequence, or a string sized by the count would
  // not fit its chars.
  EXPECT_EQ(Utf8::countChars("ab\xc3"), 2);
  // The last argument turns slashes into dots; the "a/b" row above shows that the plain maker
  // keeps them.
  EXPECT_EQ(ascii(Utf8::toJavaStringOrNull("java/lang/Object", -1, true)), "java.lang.Object");
  const char* argv[] = {"-jar", "g\xc3\xa9" "o"};
  ArrayObject* args = Utf8::toStringArrayOrNull(2, argv);
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(ascii(arrayData<StringObject*>(args)[0]), "-jar");
  EXPECT_EQ(arrayData<StringObject*>(args)[1]->count, 3);
  StringObject* dotted = string("java.lang.Object");
  // Offset 1 skips the x and 16 is the length of java/lang/Object. With translation the slashes
  // match the dots; without it the same bytes differ.
  EXPECT_TRUE(Utf8::equalsName(dotted, "xjava/lang/Object", 1, 16, true));
  EXPECT_FALSE(Utf8::equalsName(dotted, "xjava/lang/Object", 1, 16, false));
}

TEST_F(UpcallTest, InternedStringsAreFoundWithoutAllocating) {
  // The same 31 * h + c as String.hashCode, for ASCII text. It is taken over the dotted name, so a
  // lookup by a slashed name must translate before it hashes.
  auto hashOf = [](const char* text) {
    uint32_t h = 0;
    for (const char* p = text; *p != 0; p++) h = 31 * h + static_cast<uint8_t>(*p);
    return h;
  };
  StringObject* rom[1024] = {};
  StringObject* runtime[64] = {};
  StringObject* object = string("java.lang.Object");
  StringObject* other = string("elsewhere");
  StringObject* mine = string("p.Mine");
  // The wanted string is second in the chain, so a lookup that looked only at the bucket's head
  // would miss it.
  rom[hashOf("java.lang.Object") & 1023] = other;  // a chain of two in one bucket
  other->next = object;
  runtime[hashOf("p.Mine") & 63] = mine;
  Utf8::setInternTables({rom, 1024}, {runtime, 64});
  // Measured after the strings are made, so any drop seen below comes from the lookups alone.
  uint32_t free = Heap::freeMemory();
  EXPECT_EQ(Vylo_FindInternedUTF("java/lang/Object", 0, -1, 1), object);
  EXPECT_EQ(Vylo_FindInternedUTF("java/lang/Object", 0, -1, 0), nullptr);
  // Offset 1 and length 6 cut p/Mine out of the descriptor; it is found in the second table, whose
  // 64 buckets need a different mask from the first.
  EXPECT_EQ(Vylo_FindInternedUTF("Lp/Mine;", 1, 6, 1), mine);
  // The count of 6 equals the length of p.Mine, but the text ends after five characters, so a
  // match on length or prefix would be wrong.
  EXPECT_EQ(Vylo_FindInternedUTF("p.Min", 0, 6, 0), nullptr);
  EXPECT_EQ(Heap::freeMemory(), free);
  // The tables are arrays on this stack frame and must be detached before it ends. The checks
  // above are EXPECTs, so a failing one still reaches this line.
  Utf8::setInternTables({}, {});
}

TEST_F(UpcallTest, StringsConvertToCBuffersWithinTheirSize) {
  const uint16_t text[] = {'a', 0, 0xe9, 0x20ac};  // encodes as 1 + 2 + 2 + 3 bytes
  StringObject* s = Vylo_NewStringCharsOrNull(text, 4);
  char buffer[16];
  // Without a buffer the answer is the size needed: 8 bytes of text and the closing NUL.
  EXPECT_EQ(Vylo_StringToUTF8(s, nullptr, 0), 9);
  EXPECT_EQ(Vylo_StringToUTF8(s, buffer, 9), 9);
  EXPECT_EQ(std::string(buffer, 8), std::string("a\xc0\x80\xc3\xa9\xe2\x82\xac", 8));
  // The first three chars take 5 bytes; the last would need 5 + 3 + 1 = 9. The buffer keeps whole
  // characters and its NUL, never part of a sequence.
  EXPECT_EQ(Vylo_StringToUTF8(s, buffer, 8), -1);  // no room for the NUL after the last character
  EXPECT_STREQ(buffer, "a\xc0\x80\xc3\xa9");
  // Start 2, one char: 0xe9 takes two bytes, and the NUL makes three.
  EXPECT_EQ(Vylo_StringRangeToUTF8(s, 2, 1, buffer, 16), 3);
  EXPECT_EQ(Vylo_StringRangeToUTF8(s, 3, 2, buffer, 16), -1) << "a range beyond the string";

  // One byte per char plus the NUL. Char 0 and 0x20ac become '?', while 0xe9 fits in Latin-1 and
  // stays.
  EXPECT_EQ(Vylo_StringToLatin1(s, buffer, 16), 5);
  EXPECT_STREQ(buffer, "a?\xe9?");
  EXPECT_EQ(Vylo_StringToLatin1(s, buffer, 3), -1);
  EXPECT_STREQ(buffer, "a?");
  EXPECT_EQ(Vylo_StringToLatin1(s, nullptr, 0), 5);
}

TEST_F(UpcallTest, CheckedInterfaceCopiesAndReportsPendingExceptions) {
  ArrayObject* ints = Vylo_NewIntArray(4);
  uint32_t in[2] = {7, 8};
  // Offset and length are in bytes: 4 and 8 cover elements 1 and 2. The last argument 1 copies
  // into the array, and 0 below copies out of it.
  Vylo_CopyArrayRange(ints, 4, 8, in, 1);
  uint32_t out[4] = {};
  Vylo_CopyArrayRange(ints, 0, 16, out, 0);
  EXPECT_EQ(out[1], 7u);
  EXPECT_EQ(out[2], 8u);

  uint16_t chars[3] = {};
  Vylo_GetStringRange(string("hello"), 1, 3, chars);
  EXPECT_EQ(chars[2], 'l');

  // Pending throws return to the caller, which is why they can be called without a Java frame: -1
  // for an unknown class, 0 once the exception waits to be taken.
  EXPECT_EQ(Vylo_ThrowNewPending(string("p.NoSuchClass"), nullptr), -1);
  EXPECT_EQ(Vylo_ThrowNewPending(string("java.io.IOException"), string("gone")), 0);
  ObjectHeader* pending = KNI::takePendingException();
  ASSERT_TRUE(is(pending, KnownClass::IOException));
  EXPECT_EQ(ascii(messageOf(pending)), "gone");
  EXPECT_EQ(ascii(Vylo_NewStringUTFChecked("a/b", 1)), "a.b");

  ArrayObject* objects = Vylo_NewObjectArray(2);
  StringObject* value = string("v");
  Vylo_SetObjectArrayElement(objects, 1, 2, &value->header);
  EXPECT_EQ(arrayData<ObjectHeader*>(objects)[1], &value->header);
}

TEST_F(UpcallTest, FieldIdsAndFieldChecks) {
  RomSymbolBuilder names;
  SymbolId label = names.add("label");
  SymbolId count = names.add("count");
  SymbolId total = names.add("total");
  SymbolTables::create(nullptr, names.part(), nullptr);
  // Static storage, because the word's address is the field's ID and is kept in the class's field
  // record.
  static uint32_t totalWord = 0;
  ClassDescriptor* stringClass = known(KnownClass::String);
  // The label reference lies at offset 12 and the int at 16, which fills the 20 bytes of an
  // instance. The label's type is left 0 until String has its class id.
  ClassDescriptor* base = classes.define("p.Base", known(KnownClass::Object), 20, {12}, 0, {},
                                         {{0, label, 0, 12, 0}, {0, count, type::kInt, 16, 0}});
  ClassDescriptor* holder = classes.define("p.Holder", base, 20, {}, 0, {},
                                           {{field::kStatic, total, type::kLong, reinterpret_cast<uint32_t>(&totalWord), 0}});
  classes.registerAll();  // gives java.lang.String its class id
  const_cast<FieldRecord*>(base->fields())[0].type = stringClass->classId;

  // An instance field's ID is its byte offset and a static field's ID is the address of its word.
  // 0 means not found, also when the name exists with another type or the other kind.
  EXPECT_EQ(Vylo_GetFieldID(holder, "count", "I", 0), 16) << "found in the superclass";
  EXPECT_EQ(Vylo_GetFieldID(holder, "label", "Ljava/lang/String;", 0), 12);
  EXPECT_EQ(Vylo_GetFieldID(holder, "label", "I", 0), 0) << "wrong type";
  EXPECT_EQ(Vylo_GetFieldID(holder, "count", "I", 1), 0) << "not static";
  EXPECT_EQ(Vylo_GetFieldID(holder, "total", "J", 1), static_cast<int32_t>(reinterpret_cast<uint32_t>(&totalWord)));
  EXPECT_EQ(Vylo_GetFieldID(holder, "nothing", "I", 0), 0);

  ObjectHeader* h = Heap::newObjectOrNull(holder);
  StringObject* value = string("v");
  // The checked access answers the field's address within the object, h + 16, once offset and type
  // agree with a field of its class.
  EXPECT_EQ(Vylo_VerifyField(h, 16, type::kInt, nullptr), reinterpret_cast<uint8_t*>(h) + 16);
  Vylo_SetObjectField(h, 12, 2, &value->header);
  EXPECT_EQ(*reinterpret_cast<StringObject**>(reinterpret_cast<uint8_t*>(h) + 12), value);
  EXPECT_DEATH(Vylo_VerifyField(h, 16, type::kLong, nullptr), "Field referenced as invalid primitive");
  EXPECT_DEATH(Vylo_SetObjectField(h, 12, 2, h), "Field being set to Object of invalid type!");
}

TEST_F(UpcallTest, NativeRootsStayWithinTheirArea) {
  // The loop fills the area until one more word no longer fits. The failing pushes run in child
  // processes, so this top is restored only to undo the filling.
  uint32_t* top = NativeCalls::top();
  ObjectHeader* held = nullptr;
  while (NativeCalls::top() + 1 < callState + ncs::kDefaultWords) NativeCalls::pushRoot(&held);
  // The host's assertion report: file and line, then the condition.
  EXPECT_DEATH(NativeCalls::pushRoot(&held),
               "\r\n\\*\\*\\* ASSERTION FAILED in [^\r]*vm/native_call_state\\.cpp\\([0-9]+\\):\r\n"
               "\\(Vylo_nativeCallStateAdr \\+ 1\\) < Vylo_nativeCallStateLimit\r\n");
  // An interior root needs three words where a plain root needs one, hence the + 3 in the
  // condition.
  EXPECT_DEATH(NativeCalls::pushInteriorRoot(nullptr, held),
               "ASSERTION FAILED in [^\r]*\\([0-9]+\\):\r\n\\(Vylo_nativeCallStateAdr \\+ 3\\) < Vylo_nativeCallStateLimit\r\n");
  NativeCalls::restoreTop(top);
}

// Native code calling Java once more when the area holds no further level:
// the Java code does not run, the caller gets StackOverflowError, and the
// area is as it was.
int javaRuns = 0;
uint32_t countsItsRuns(uint32_t) { return ++javaRuns; }

TEST_F(UpcallTest, AFullAreaAnswersUpcallsWithStackOverflowError) {
  uint32_t* top = NativeCalls::top();
  ObjectHeader* held = nullptr;
  while (NativeCalls::roomForLevel()) NativeCalls::pushRoot(&held);
  uint32_t* full = NativeCalls::top();
  javaRuns = 0;
  // Built by hand because fromJava expects a null answer from vylo_call_java, and here the error
  // is that answer.
  JavaCall call = {reinterpret_cast<CodeAddress>(&test_call_native),
                   {0, reinterpret_cast<uint32_t>(&countsItsRuns), 0, 0}, {0, 0}, nullptr};
  EXPECT_EQ(vylo_call_java(&call), Throw::stackOverflowError());
  EXPECT_EQ(javaRuns, 0);
  // The refused call must leave no half-built level behind.
  EXPECT_EQ(NativeCalls::top(), full);
  NativeCalls::restoreTop(full - 1);  // one word less: the level fits again
  EXPECT_EQ(fromJava(&countsItsRuns, 0), nullptr);
  EXPECT_EQ(javaRuns, 1);
  NativeCalls::restoreTop(top);
}

TEST_F(UpcallTest, CheckedInterfaceStopsOnMisuse) {
  ArrayObject* ints = Vylo_NewIntArray(4);
  ArrayObject* strings = Heap::newArrayOrNull(2, classes.arrayOf(known(KnownClass::String), 2, true, "[S2"));
  StringObject* s = string("abc");
  ObjectHeader* plain = Heap::newObjectOrNull(known(KnownClass::Object));
  // Can stay unset: the range checks stop the VM before any copy.
  uint32_t buffer[8];
  // Each misuse stops the VM through the host's fatal-error output.
  auto stops = [](const char* message) { return std::string("OPL_os_fatalError: ") + message + "\n"; };
  EXPECT_DEATH(Vylo_VerifyObject(nullptr, 'O'), stops("Invalid NULL pointer"));
  EXPECT_DEATH(Vylo_VerifyObject(&ints->header, 'S'), stops("Object not of type java.lang.String"));
  EXPECT_DEATH(Vylo_VerifyObject(&s->header, 'C'), stops("Object not of type java.lang.Class"));
  EXPECT_DEATH(Vylo_VerifyObject(&s->header, 'a'), stops("Object not an array"));
  // Index 4 is the first one beyond the four elements.
  EXPECT_DEATH(Vylo_VerifyArrayElement(ints, 4, type::kInt, nullptr), stops("Array index out of bounds."));
  EXPECT_DEATH(Vylo_VerifyArrayElement(ints, 0, type::kLong, nullptr), stops("Array referenced with wrong component"));
  EXPECT_DEATH(Vylo_VerifyArrayElement(strings, 0, type::kInt, nullptr),
               stops("Attempting to store primitive in an object array"));
  EXPECT_DEATH(Vylo_VerifyArrayElement(strings, 0, 2, plain), stops("Array element being set to Object of invalid type!"));
  // Bytes 8 to 20 of an array that holds 16.
  EXPECT_DEATH(Vylo_CopyArrayRange(ints, 8, 12, buffer, 0), stops("Invalid array range"));
  // The range is fine for two references, so it is the component type that is refused.
  EXPECT_DEATH(Vylo_CopyArrayRange(strings, 0, 4, buffer, 0), stops("raw array access is only for primitive types"));
  EXPECT_DEATH(Vylo_GetStringRange(s, 2, 2, nullptr), stops("Bad offset/index of string"));
  // 0 is what Vylo_GetFieldID answers for a field it does not find, so using that answer unchecked
  // ends here.
  EXPECT_DEATH(Vylo_VerifyField(plain, 0, 2, nullptr), stops("Attempt to access field with a NULL KNI jfieldID"));
  EXPECT_DEATH(Vylo_FatalError("native said so"), stops("KNI_FatalError called"));
  EXPECT_DEATH(Vylo_ThrowByKind(4), stops("unknown exception type"));
}

}  // namespace
}  // namespace vylo::testing
