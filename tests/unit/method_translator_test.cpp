// The translator against the host JVM: the fixture fixtures.translate.Cases
// (compiled by ecj) is translated into the code arena with the class library's
// java.lang.Object, run under qemu through the boot-world harness, and every
// case compared with the result the host's java printed for it at build time.
#include "compiler/translate/method_translator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "classes/descriptor_codec.h"
#include "classes/descriptors.h"
#include "compiler/pipeline/class_pipeline.h"
#include "compiler/classfile/class_linker.h"
#include "compiler/codestore/plain_code_store.h"
#include "compiler/codestore/rom_text_store.h"
#include "compiler/translate/tiny_methods.h"
#include "tests/unit/class_file_builder.h"
#include "tests/unit/class_space_fixture.h"
#include "vm/trap_faults.h"

#define KERNEL_ENTRY(id, symbol, words, flags, ...) extern "C" void symbol() __attribute__((weak));
#include "vm/kernel_entries.def"
#undef KERNEL_ENTRY

extern "C" {
uint64_t vylo_test_call_in(uint32_t code, const uint32_t* words, int count, uint32_t stackLimit);
void vylo_test_trap_null_pointer();
void vylo_test_trap_array_index();
void vylo_test_trap_class_cast();
void vylo_test_trap_error();
void vylo_test_trap_stack_overflow();
void vylo_test_trap_no_class_def();
void vylo_test_athrow();
void vylo_test_monitor_enter();
void vylo_test_monitor_exit();
void vylo_test_ensure_initialized();
void vylo_test_yield_point();
void vylo_test_return();
void vylo_test_interface_lookup();
void vylo_test_new_object();
void vylo_test_new_array();
void vylo_test_new_multi_array();
void vylo_test_instance_of();
void vylo_test_check_cast();
void vylo_test_array_store();
extern uint32_t vylo_test_monitor_enters, vylo_test_monitor_exits, vylo_test_yields, vylo_test_failing_enter;
}

namespace vylo {
namespace {

// ---------------------------------------------------------------- stand-ins

uint32_t rescheduleFlag = 0;
// The allocation region compiled code's new reads (top, limit, heap low,
// bitmap): none open, so every new takes the entry's stand-in, unless a
// test opens one.
uint32_t allocationRegion[4] = {0, 0, 0, 0};
alignas(8) uint8_t heap[4 << 20];
size_t heapUsed = 0;

// Thin locks: compiled code takes a free one for the running thread in line
// and calls the monitor entries for any other. The locks of new objects and
// of the case classes start as another thread's, so that every enter and
// exit reaches the counting stand-ins, unless a test frees them at birth.
constexpr uint32_t kRunningThread = 0x7e57;
constexpr uint32_t kOtherThread = 0x0be5;
uint32_t runningThread = kRunningThread;
uint32_t lockAtBirth = kOtherThread;
std::vector<ObjectHeader*> allocated;

ObjectHeader* allocate(VTable* vtable, uint32_t bytes) {
  bytes = (bytes + 7) & ~7u;
  if (heapUsed + bytes > sizeof(heap)) return nullptr;
  auto* o = reinterpret_cast<ObjectHeader*>(heap + heapUsed);
  heapUsed += bytes;
  std::memset(o, 0, bytes);
  o->vtable = vtable;
  o->lock = lockAtBirth;
  allocated.push_back(o);
  return o;
}

VTable* vtableOf(ClassDescriptor* cls) {
  if (cls->vtable == nullptr) ClassLinker::buildMethodTables(cls);
  return cls->vtable;
}

int elementShiftOf(ClassDescriptor* arrayClass) { return vtableSizeWord(vtableOf(arrayClass)) & vt::kShiftMask; }

extern "C" ObjectHeader* vylo_test_new_object_c(ClassDescriptor* cls) {
  return allocate(vtableOf(cls), static_cast<uint32_t>(cls->instanceSize));
}

extern "C" ArrayObject* vylo_test_new_array_c(int32_t length, ClassDescriptor* cls) {
  auto* a = reinterpret_cast<ArrayObject*>(
      allocate(vtableOf(cls), array::kHeaderSize + (static_cast<uint32_t>(length) << elementShiftOf(cls))));
  a->length = length;
  return a;
}

ArrayObject* deepCopy(const ArrayObject* from) {
  ClassDescriptor* cls = from->header.vtable->klass;
  ArrayObject* to = vylo_test_new_array_c(from->length, cls);
  bool references = vtableSizeWord(from->header.vtable) & vt::kReferenceElements;
  for (int32_t i = 0; references && i < from->length; i++) {
    const ArrayObject* e = arrayData<const ArrayObject*>(from)[i];
    arrayData<ArrayObject*>(to)[i] = e == nullptr ? nullptr : deepCopy(e);
  }
  return to;
}

extern "C" ArrayObject* vylo_test_new_multi_array_c(int32_t count, ArrayObject* element, ClassDescriptor* cls) {
  ArrayObject* a = vylo_test_new_array_c(count, cls);
  for (int32_t i = 0; i < count; i++) arrayData<ArrayObject*>(a)[i] = i == 0 ? element : deepCopy(element);
  return a;
}

extern "C" int vylo_test_instance_of_c(ObjectHeader* o, ClassDescriptor* cls) {
  return o != nullptr && Descriptors::isAssignable(cls, o->vtable->klass);
}

extern "C" void vylo_test_array_store_c(ArrayObject* a, int32_t index, ObjectHeader* value) {
  arrayData<ObjectHeader*>(a)[index] = value;
}

// ---------------------------------------------------------------- unwinding

// The classes whose compiled methods the unwinder may meet.
std::vector<ClassDescriptor*> compiledClasses;
// What savedList found for each pc, for compiledClasses: a stack overflow
// unwinds thousands of frames of the same few return addresses.
std::unordered_map<uint32_t, uint16_t> savedLists;
ObjectHeader* uncaught = nullptr;

const char* const kTrapClasses[] = {nullptr,
                                    "java.lang.NullPointerException",
                                    "java.lang.ArrayIndexOutOfBoundsException",
                                    "java.lang.ArithmeticException",
                                    "java.lang.ClassCastException",
                                    "java.lang.Error",
                                    "java.lang.StackOverflowError",
                                    "java.lang.NoClassDefFoundError"};

struct ThrowState {
  uint32_t kind;
  uint32_t r0;
  uint32_t regs[6];  // r4-r9
  uint32_t fp, sp, pc;
};

uint32_t word(uint32_t address) { return *reinterpret_cast<const uint32_t*>(address); }

// The prologue's STMDB: what the frame of the method holding pc saved.
uint16_t savedList(uint32_t pc) {
  if (auto it = savedLists.find(pc); it != savedLists.end()) return it->second;
  for (ClassDescriptor* c : compiledClasses) {
    const MethodInfo* m = MethodLookup::findInClassByAddress(c, pc);
    if (m == nullptr) continue;
    for (uint32_t at = m->code; at < m->code + 32; at += 4) {
      if ((word(at) & 0xffff0000u) == 0xe92d0000u) return savedLists[pc] = word(at) & 0xffff;
    }
  }
  ADD_FAILURE() << "no compiled method holds " << std::hex << pc;
  return 0;
}

// Walks the frames from the thrower out: the first matching record of a
// frame's exception table resumes there with the registers that frame had;
// a synchronized frame left on the way releases its monitor.
extern "C" int vylo_test_unwind(ThrowState* st) {
  auto* exception = reinterpret_cast<ObjectHeader*>(st->r0);
  if (st->kind != 0 || exception == nullptr) {
    int kind = st->kind == 0 ? 1 : static_cast<int>(st->kind);
    ClassDescriptor* cls = ClassRegistry::findByName(kTrapClasses[kind], true);
    exception = vylo_test_new_object_c(cls);
  }
  if (st->kind == 6) *reinterpret_cast<uint32_t*>(st->fp - 8) = 0;  // its body never started
  uint32_t pc = st->pc - 4, fp = st->fp, sp = st->sp;
  while (fp != 0) {
    uint32_t frameWord = word(fp - 8);
    if (frameWord & 1) {
      for (uint32_t at = frameWord & ~3u; word(at) >= 2; at += 16) {
        auto* catchClass = reinterpret_cast<ClassDescriptor*>(word(at + 12));
        if (word(at) <= pc && pc < word(at + 4) &&
            (catchClass == nullptr || Descriptors::isAssignable(catchClass, exception->vtable->klass))) {
          st->r0 = reinterpret_cast<uint32_t>(exception);
          st->fp = fp;
          st->sp = sp;
          st->pc = word(at + 8);
          return 1;
        }
      }
    }
    if (frameWord & 2) {
      vylo_test_monitor_exits++;
      auto* lock = reinterpret_cast<ObjectHeader*>(st->regs[0]);  // the frame's r4
      if (lock->lock == runningThread) lock->lock = 0;
    }
    uint16_t list = savedList(pc);
    uint32_t at = fp - 4 * __builtin_popcount(list);
    for (int r = 0; r < 16; r++) {
      if (!(list & (1u << r))) continue;
      if (r >= 4 && r <= 9) st->regs[r - 4] = word(at);
      at += 4;
    }
    pc = word(fp - 4) - 4;
    sp = fp;
    fp = word(fp - 12);
  }
  uncaught = exception;
  return 0;
}

uint32_t address(void (*f)()) { return reinterpret_cast<uint32_t>(f); }

const KernelSymbols& harnessSymbols() {
  static KernelSymbols symbols = [] {
    KernelSymbols s;
#define KERNEL_ENTRY(id, symbol, words, flags, ...) s.entries[static_cast<int>(KernelEntry::id)] = address(symbol);
#include "vm/kernel_entries.def"
#undef KERNEL_ENTRY
    auto set = [&](KernelEntry e, void (*f)()) { s.entries[static_cast<int>(e)] = address(f); };
    set(KernelEntry::NullPointerTrap, vylo_test_trap_null_pointer);
    set(KernelEntry::ArrayIndexTrap, vylo_test_trap_array_index);
    set(KernelEntry::ClassCastTrap, vylo_test_trap_class_cast);
    set(KernelEntry::ErrorTrap, vylo_test_trap_error);
    set(KernelEntry::NoClassDefTrap, vylo_test_trap_no_class_def);
    set(KernelEntry::StackOverflowTrap, vylo_test_trap_stack_overflow);
    set(KernelEntry::StackOverflowTrapLarge, vylo_test_trap_stack_overflow);
    set(KernelEntry::Athrow, vylo_test_athrow);
    set(KernelEntry::NewObject, vylo_test_new_object);
    set(KernelEntry::NewArray, vylo_test_new_array);
    set(KernelEntry::NewMultiArray, vylo_test_new_multi_array);
    set(KernelEntry::CheckCast, vylo_test_check_cast);
    set(KernelEntry::InstanceOf, vylo_test_instance_of);
    set(KernelEntry::ArrayStore, vylo_test_array_store);
    set(KernelEntry::InterfaceLookup, vylo_test_interface_lookup);
    set(KernelEntry::EnsureInitialized, vylo_test_ensure_initialized);
    set(KernelEntry::MonitorEnter, vylo_test_monitor_enter);
    set(KernelEntry::MonitorExit, vylo_test_monitor_exit);
    set(KernelEntry::YieldPoint, vylo_test_yield_point);
    set(KernelEntry::SaveRegisters, vylo_test_return);
    s.variables[static_cast<int>(KernelVariable::RescheduleFlag)] = reinterpret_cast<uint32_t>(&rescheduleFlag);
    s.variables[static_cast<int>(KernelVariable::CurrentThread)] = reinterpret_cast<uint32_t>(&runningThread);
    s.variables[static_cast<int>(KernelVariable::HeapRegion)] = reinterpret_cast<uint32_t>(allocationRegion);
    s.variables[static_cast<int>(KernelVariable::DecimalDigits)] = reinterpret_cast<uint32_t>(&vylo_decimal_digits);
    return s;
  }();
  return symbols;
}

// What a run ended with: a value, or the simple name of the exception
// nothing caught.
std::string outcome(uint64_t value) {
  if (uncaught == nullptr) return std::to_string(static_cast<int32_t>(value));
  std::string name(Linker::nameOf(uncaught->vtable->klass));
  return "!" + name.substr(name.rfind('.') + 1);
}

// The class library's classes these tests run.
const char* const kLibraryClasses[] = {
    "java.lang.Object", "java.lang.Throwable", "java.lang.Exception", "java.lang.Error",
    "java.lang.RuntimeException", "java.lang.NullPointerException", "java.lang.IndexOutOfBoundsException",
    "java.lang.ArrayIndexOutOfBoundsException", "java.lang.ArithmeticException", "java.lang.ClassCastException",
    "java.lang.IllegalArgumentException", "java.lang.IllegalStateException", "java.lang.VirtualMachineError",
    "java.lang.StackOverflowError", "java.lang.LinkageError", "java.lang.NoClassDefFoundError"};

// The device store granting blocks of at most `cap` bytes, so that code
// continues in new blocks all the time.
class SmallBlockStore : public CodeStore {
 public:
  SmallBlockStore(PlainCodeStore& inner, uint32_t cap) : inner_(inner), cap_(cap) {}
  uint32_t allocate(const void* owner, uint32_t size, uint32_t minSize) override {
    uint32_t start = inner_.allocate(owner, size, minSize);
    limit_ = start == 0 ? 0 : std::min(inner_.limit(), start + std::max(minSize, cap_));
    return start;
  }
  uint32_t limit() const override { return limit_; }
  void setUsage(const void* owner, uint32_t end) override { inner_.setUsage(owner, end); }
  void finish() override { inner_.finish(); }
  void storeInt(uint32_t at, uint32_t value) override { inner_.storeInt(at, value); }
  uint32_t readInt(uint32_t at) const override { return inner_.readInt(at); }
  bool storeLiteral(uint32_t at, const Literal& literal) override { return inner_.storeLiteral(at, literal); }
  void storeBranch(uint32_t at, uint32_t instruction) override { inner_.storeBranch(at, instruction); }
  FarBranch storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) override {
    return inner_.storeFarBranch(at, instruction, target);
  }

 private:
  PlainCodeStore& inner_;
  uint32_t cap_, limit_ = 0;
};

const std::vector<std::string> kCaseClasses = {
    "fixtures.translate.Cases",  "fixtures.translate.Shape",    "fixtures.translate.Square",
    "fixtures.translate.Circle", "fixtures.translate.Measured", "fixtures.translate.Config",
    "fixtures.translate.FarLocals", "fixtures.translate.Dot",     "fixtures.translate.Cell",
    "fixtures.translate.WideCell", "fixtures.translate.EmptyBase", "fixtures.translate.EmptyLeaf",
    "fixtures.translate.SmallFailure", "fixtures.translate.WideFailure",
    "fixtures.translate.Keyed", "fixtures.translate.BigSquare", "fixtures.translate.PlainSquare",
    "fixtures.translate.Named", "fixtures.translate.Tagged", "fixtures.translate.Chain"};

class MethodTranslatorTest : public testing::ClassSpaceTest {
 protected:
  PlainCodeStore store{harnessSymbols()};
  SmallBlockStore smallStore{store, 160};
  ArmEmitter emitter{store}, smallEmitter{smallStore};
  MethodTranslator translator{emitter}, smallTranslator{smallEmitter};
  MethodTranslator* active = &translator;

  // Methods without code (natives of suite classes) run the harness's error trap.
  MethodTranslatorTest() { rom.errorTrap = address(vylo_test_trap_error); }

  void compileAll(const std::vector<std::string>& fixtures, ClassPathLoader loader = fixtureLoader()) {
    active->emitter().reset();
    MethodLookup::resetCodePieces();
    compiledClasses.clear();
    savedLists.clear();
    std::vector<ClassDescriptor*> library;
    for (const char* name : kLibraryClasses) {
      if (ClassDescriptor* c = ClassRegistry::findByName(name, true)) library.push_back(c);
    }
    {
      ClassSpace::Current current(rom);
      for (ClassDescriptor* c : library) verify(c);
      for (ClassDescriptor* c : library) ASSERT_TRUE(active->compileClass(c)) << Linker::nameOf(c);
    }
    for (const std::string& name : fixtures) {
      ClassPathLoader::Result r = loader.load(name);
      ASSERT_FALSE(r.error) << name << ": " << r.error->message;
      classes.push_back(r.cls);
    }
    for (ClassDescriptor* c : classes) verify(c);
    for (ClassDescriptor* c : classes) ASSERT_TRUE(active->compileClass(c)) << Linker::nameOf(c);
    active->finishRun();
    {
      ClassSpace::Current current(rom);
      for (ClassDescriptor* c : library) ASSERT_EQ(ClassLinker::buildMethodTables(c), std::nullopt);
    }
    for (ClassDescriptor* c : classes) ASSERT_EQ(ClassLinker::buildMethodTables(c), std::nullopt);
    for (ClassDescriptor* c : classes) c->header.lock = lockAtBirth;
    compiledClasses = library;
    compiledClasses.insert(compiledClasses.end(), classes.begin(), classes.end());
  }

  const MethodInfo* find(ClassDescriptor* cls, const std::string& name, const char* descriptor) {
    int32_t id = ClassSpace::current().methodNames.intern(name);
    return MethodLookup::findDeclared(cls, static_cast<SymbolId>(id), DescriptorCodec::encodeMethod(descriptor));
  }

  std::string run(const MethodInfo* m, std::vector<uint32_t> words, uint32_t stackLimit = 0) {
    uncaught = nullptr;
    words.resize(std::max<size_t>(words.size(), 4));
    if (stackLimit == 0) {
      uint32_t here = reinterpret_cast<uint32_t>(&words);
      stackLimit = here - 256 * 1024;
    }
    TrapFaults::install(harnessSymbols().entries);
    return outcome(vylo_test_call_in(m->code, words.data(), static_cast<int>(words.size()), stackLimit));
  }

  // Runs every case of the host JVM's table; false when there is none.
  bool runCaseTable() {
    std::ifstream expected(VYLO_TRANSLATOR_EXPECTED);
    if (!expected) return false;
    loadClassLibrary();
    ClassSpace::Current current(runtimeSpace());
    compileAll(kCaseClasses);
    EXPECT_EQ(active->failures(), 0);
    size_t firstObject = allocated.size();
    // The stand-ins count for the whole process: a run counts its own.
    vylo_test_monitor_enters = vylo_test_monitor_exits = 0;
    std::string line;
    int checked = 0;
    std::map<std::string, int> inputsOf;
    while (std::getline(expected, line)) {
      std::istringstream fields(line);
      std::string name, want;
      int32_t input;
      fields >> name >> input >> want;
      inputsOf[name]++;
      // A zero divisor enters the kernel's own arithmetic trap, which these
      // stand-in frames cannot unwind: the throw tests check it at its call site.
      if (want == "!ArithmeticException") continue;
      const MethodInfo* m = find(classes[0], name, "(I)I");
      EXPECT_NE(m, nullptr) << name;
      if (m == nullptr) continue;
      EXPECT_EQ(run(m, {static_cast<uint32_t>(input)}), want) << name << "(" << input << ")";
      checked++;
    }
    // The table holds every public static int m(int) of the case class, each
    // with the same inputs: a table cut short compares less than it should.
    size_t caseMethods = 0;
    const uint16_t intToInt = DescriptorCodec::encodeMethod("(I)I");
    for (const MethodInfo& m : ClassInfo::of(classes[0])->methods)
      if (m.is(method::kPublic) && m.isStatic() && m.descriptor == intToInt) caseMethods++;
    EXPECT_GE(caseMethods, 90u) << "the case class's methods";
    EXPECT_EQ(inputsOf.size(), caseMethods) << "methods in " << VYLO_TRANSLATOR_EXPECTED;
    for (const auto& [name, inputs] : inputsOf) EXPECT_EQ(inputs, inputsOf.begin()->second) << name;
    EXPECT_GE(checked, static_cast<int>(caseMethods) * 16);
    // Every monitor entered was left, by returns and by exceptions alike.
    if (lockAtBirth == kOtherThread) {
      EXPECT_GT(vylo_test_monitor_enters, 0u);
      EXPECT_EQ(vylo_test_monitor_enters, vylo_test_monitor_exits);
    } else {
      for (size_t i = firstObject; i < allocated.size(); i++) EXPECT_NE(allocated[i]->lock, runningThread) << i;
      for (ClassDescriptor* c : classes) EXPECT_EQ(c->header.lock, 0u) << Linker::nameOf(c);
    }
    return true;
  }

  // The pipeline's step before translation. A class the verifier refuses
  // (the malformed cases) is translated all the same, unverified: the
  // translator's own checks make its bad methods traps.
  static void verify(ClassDescriptor* cls) { (void)ClassPipeline::verify(cls); }

  // A loader that knows one class, made by hand.
  static ClassPathLoader handLoader(std::string className, std::vector<uint8_t> file) {
    return ClassPathLoader([className, file](std::string_view name, std::vector<uint8_t>* bytes) {
      if (name != className) return false;
      *bytes = file;
      return true;
    });
  }

  std::vector<ClassDescriptor*> classes;
};

// A method that needs a class missing from the suite compiles into one that
// throws NoClassDefFoundError when called; an instanceof of the missing class
// throws only when it is reached. Other methods are unaffected.
TEST_F(MethodTranslatorTest, MissingClassesTrapWhenUsed) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll({"fixtures.translate.MissingUser"}, ClassPathLoader([](std::string_view name, std::vector<uint8_t>* bytes) {
                return name != "fixtures.translate.Missing" && testing::readClassFile(VYLO_TEST_CLASSES_DIR, name, bytes);
              }));
  EXPECT_EQ(translator.failures(), 0);  // each use of the class traps, not its whole method
  auto call = [&](const char* name, int32_t x) { return run(find(classes[0], name, "(I)I"), {static_cast<uint32_t>(x)}); };
  EXPECT_EQ(call("readsMissing", 1), "!NoClassDefFoundError");
  EXPECT_EQ(call("callsMissing", 1), "!NoClassDefFoundError");
  EXPECT_EQ(call("checksMissing", 0), "7");
  EXPECT_EQ(call("checksMissing", 1), "!NoClassDefFoundError");
  EXPECT_EQ(call("guardsMissing", 1), "4");  // the guarded uses are never reached
  EXPECT_EQ(call("guardsMissing", 101), "!NoClassDefFoundError");
  EXPECT_EQ(call("unaffected", 1), "2");
}

// A call of Class.newInstance becomes a call of Class.instantiate (with the
// calling class as a further argument), and the caller, whose own
// constructor is private, is marked as a class with instances.
TEST_F(MethodTranslatorTest, NewInstanceCallsInstantiate) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  emitter.reset();
  ClassPathLoader::Result maker = fixtureLoader().load("fixtures.translate.Maker");
  ASSERT_FALSE(maker.error);
  verify(maker.cls);
  ASSERT_TRUE(translator.compileClass(maker.cls));
  EXPECT_EQ(translator.failures(), 0);
  ClassDescriptor* classClass = ClassRegistry::findByName("java.lang.Class", true);
  ASSERT_NE(classClass, nullptr);
  const MethodInfo* instantiate = find(classClass, "instantiate", "(Ljava.lang.Class;)Ljava.lang.Object;");
  const MethodInfo* newInstance = find(classClass, "newInstance", "()Ljava.lang.Object;");
  ASSERT_NE(instantiate, nullptr);
  ASSERT_NE(newInstance, nullptr);
  EXPECT_TRUE(chain::isPending(instantiate->code));  // Class is not compiled here: the call waits for it
  EXPECT_FALSE(chain::isPending(newInstance->code));
  EXPECT_NE(maker.cls->flags & cls::kNonPrivateCtor, 0u);
  translator.finishRun();
}

// Names of image labels for every object and static field, as the ROM
// builder will give them.
class SymbolicNames : public CodeNames {
 public:
  Operand object(uint32_t address) const override { return name("object_", address); }
  Operand staticField(uint32_t address) const override { return name("static_", address); }

 private:
  Operand name(const char* prefix, uint32_t address) const {
    char text[32];
    snprintf(text, sizeof text, "%s%08x", prefix, address);
    return Operand::symbol(texts_.emplace_back(text).c_str());
  }
  mutable std::deque<std::string> texts_;
};

// The same translation written as assembler text for the ROM image: every
// address word is a name, every kernel call a symbolic BL.
TEST_F(MethodTranslatorTest, TranslatesForTheRomImageByName) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  RomTextStore romStore("vylo_rom_code", 0x10000);
  ArmEmitter romEmitter(romStore);
  SymbolicNames names;
  MethodTranslator romTranslator(romEmitter, names);
  romEmitter.reset();
  ClassPathLoader loader = fixtureLoader();
  std::vector<ClassDescriptor*> loaded;
  for (const std::string& name : kCaseClasses) {
    ClassPathLoader::Result r = loader.load(name);
    ASSERT_FALSE(r.error) << name;
    loaded.push_back(r.cls);
  }
  for (ClassDescriptor* c : loaded) verify(c);
  for (ClassDescriptor* c : loaded) ASSERT_TRUE(romTranslator.compileClass(c)) << Linker::nameOf(c);
  romTranslator.finishRun();
  EXPECT_EQ(romTranslator.failures(), 0);
  std::ostringstream text;
  romStore.write(text);
  for (const char* expected : {"bl vylo_long_div", ".word 0x571c100c", ".word 0x871c300c",
                               "blne vylo_monitor_enter", ".word vylo_current_thread", ".word object_",
                               ".word static_", "bl vylo_new_object",
                               "b vylo_ensure_initialized"}) {
    EXPECT_NE(text.str().find(expected), std::string::npos) << expected;
  }
}

// A store into a final field of another class (the field's class changed
// since) makes the method throw java.lang.Error when called; in a static
// initialiser it makes the first use of the class throw.
TEST_F(MethodTranslatorTest, StoresIntoFinalFieldsOfOtherClassesTrap) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  ClassPathLoader loader = fixtureLoader();
  ClassPathLoader::Result holder = loader.load("fixtures.translate.Holder");
  ASSERT_FALSE(holder.error);
  for (KniFieldID& f : ClassInfo::of(holder.cls)->fields) f.access |= method::kFinal;
  compileAll({"fixtures.translate.Holder", "fixtures.translate.Writer", "fixtures.translate.Broken"});
  EXPECT_EQ(translator.failures(), 2);  // Writer.write and Broken.<clinit>
  auto call = [&](const char* name, int32_t x) { return run(find(classes[1], name, "(I)I"), {static_cast<uint32_t>(x)}); };
  EXPECT_EQ(call("write", 5), "!Error");
  EXPECT_EQ(call("read", 5), "5");
  EXPECT_EQ(call("useBroken", 5), "!Error");
}

// The whole class library translates in ROM mode without a method failing.
TEST_F(MethodTranslatorTest, EveryLibraryClassTranslates) {
  loadClassLibrary();
  ClassSpace::Current current(rom);
  emitter.reset();
  for (const std::string& name : libraryClasses) verify(ClassRegistry::findByName(name, true));
  for (const std::string& name : libraryClasses) {
    EXPECT_TRUE(translator.compileClass(ClassRegistry::findByName(name, true))) << name;
    EXPECT_EQ(translator.failures(), 0) << name << ": " << (translator.lastError() ? translator.lastError()->message : "");
    if (translator.failures() != 0) break;
  }
  translator.finishRun();
}

// A store out of memory ends the class's compilation with OutOfMemoryError
// (the driver retries the run) instead of turning methods into traps.
TEST_F(MethodTranslatorTest, OutOfMemoryEndsTheClass) {
  struct NoMemory : SmallBlockStore {
    using SmallBlockStore::SmallBlockStore;
    uint32_t allocate(const void*, uint32_t, uint32_t) override { return 0; }
  } none(store, 160);
  ArmEmitter noneEmitter(none);
  MethodTranslator starved(noneEmitter);
  noneEmitter.reset();
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  ClassPathLoader::Result r = fixtureLoader().load("fixtures.translate.Config");
  ASSERT_FALSE(r.error);
  verify(r.cls);
  EXPECT_FALSE(starved.compileClass(r.cls));
  ASSERT_TRUE(starved.lastError());
  EXPECT_EQ(starved.lastError()->kind, LinkError::kOutOfMemory);
  EXPECT_EQ(starved.failures(), 0);
}

// A method the emitter cannot finish becomes a trap whose error says what
// failed and in which method; the class's other methods work.
TEST_F(MethodTranslatorTest, FailuresNameWhatFailedAndWhere) {
  struct NoObjectLiterals : SmallBlockStore {
    using SmallBlockStore::SmallBlockStore;
    bool storeLiteral(uint32_t at, const Literal& literal) override {
      return literal.kind != LiteralKind::Object && SmallBlockStore::storeLiteral(at, literal);
    }
  } refusing(store, 4096);
  ArmEmitter refusingEmitter(refusing);
  MethodTranslator translator(refusingEmitter);
  refusingEmitter.reset();
  testing::ClassFileBuilder b;
  b.method(0x9, "arrayLength", "(I)I", {b.code(2, 1, {0x1a, 0xbc, 0x0a, 0xbe, 0xac})});  // new int[x].length
  b.method(0x9, "fine", "(I)I", {b.code(2, 1, {0x1a, 0x05, 0x68, 0xac})});              // x * 2
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  ClassPathLoader::Result r = handLoader("hand.Refused", b.build("hand/Refused", "java/lang/Object")).load("hand.Refused");
  ASSERT_FALSE(r.error);
  verify(r.cls);
  EXPECT_TRUE(translator.compileClass(r.cls));
  EXPECT_EQ(translator.failures(), 1);
  ASSERT_EQ(translator.classFailures().size(), 1u);
  EXPECT_EQ(translator.classFailures()[0].error.message, "code not emitted in hand.Refused.arrayLength");
  EXPECT_EQ(run(find(r.cls, "fine", "(I)I"), {3}), "6");
}

// What ecj does not write: wide iinc and iload, swap, goto_w.
TEST_F(MethodTranslatorTest, WideFormsSwapAndGotoW) {
  using Bytes = testing::ClassFileBuilder::Bytes;
  testing::ClassFileBuilder b;
  Bytes stackMap;  // one frame at 20: locals [int], stack [int]
  for (int v : {0, 1, 0, 20, 0, 1, 1, 0, 1, 1}) stackMap.push_back(static_cast<uint8_t>(v));
  Bytes code = {0xc4, 0x84, 0x00, 0x00, 0x03, 0xe8,  //  0: wide iinc 0, 1000
                0xc4, 0x15, 0x00, 0x00,              //  6: wide iload 0
                0x04,                                // 10: iconst_1
                0x5f,                                // 11: swap
                0x64,                                // 12: isub
                0xc8, 0x00, 0x00, 0x00, 0x07,        // 13: goto_w 20
                0x00, 0x00,                          // 18: nop, nop (never run)
                0xac};                               // 20: ireturn
  b.method(0x9, "f", "(I)I", {b.code(2, 1, code, {}, {b.attribute("StackMap", stackMap)})});
  Bytes file = b.build("hand/Wide", "java/lang/Object");
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll({"hand.Wide"}, ClassPathLoader([&](std::string_view name, std::vector<uint8_t>* bytes) {
                if (name != "hand.Wide") return false;
                *bytes = file;
                return true;
              }));
  EXPECT_EQ(translator.failures(), 0);
  EXPECT_EQ(run(find(classes[0], "f", "(I)I"), {5}), "-1004");  // 1 - (5 + 1000)
}

// Bytecode that leaves its stack or locals, or branches out of its code,
// fails as a class format error instead of addressing beyond the frame; the
// class's other methods work. (The translator also runs on code that was
// never verified.)
TEST_F(MethodTranslatorTest, MalformedBytecodeBecomesATrap) {
  testing::ClassFileBuilder b;
  uint8_t fine = static_cast<uint8_t>(b.methodRef("hand/Bad", b.nameAndType("fine", "(I)I")));
  struct Case {
    const char* name;
    int maxStack, maxLocals;
    testing::ClassFileBuilder::Bytes code;
  };
  const Case cases[] = {
      {"underflow", 1, 1, {0x57, 0x1a, 0xac}},                    // pop; iload_0; ireturn
      {"overflow", 1, 1, {0x1a, 0x1a, 0x57, 0xac}},               // iload_0 twice with max_stack 1
      {"farLocal", 1, 1, {0x15, 0x05, 0xac}},                     // iload 5 with max_locals 1
      {"badConstant", 1, 1, {0x12, 0x7f, 0xac}},                  // ldc of no constant
      {"ifeqOnEmpty", 1, 1, {0x99, 0x00, 0x03, 0x03, 0xac}},      // ifeq +3; iconst_0; ireturn
      {"i2lOnEmpty", 2, 1, {0x85, 0x88, 0xac}},                   // i2l; l2i; ireturn
      {"invokeMissingArgument", 1, 1, {0xb8, 0x00, fine, 0xac}},  // invokestatic fine(I)I with nothing
      {"returnOnEmpty", 1, 1, {0xac}},                            // ireturn
      {"storeOfOne", 3, 1, {0x1a, 0x4f, 0x1a, 0xac}},             // iload_0; iastore
      {"farGotoW", 1, 1, {0x00, 0xc8, 0x7f, 0xff, 0xff, 0xff}},   // nop; goto_w +0x7fffffff
      {"backGotoW", 1, 1, {0x00, 0xc8, 0x80, 0x00, 0x00, 0x00}},  // nop; goto_w -0x80000000
      {"farSwitchDefault", 1, 1, {0x1a, 0xaa, 0, 0, 0x7f, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 19, 0xac}},  // tableswitch [0, 0], default +0x7fffffff
      {"farSwitchCase", 1, 1, {0x1a, 0xab, 0, 0, 0, 0, 0, 19, 0, 0, 0, 1, 0, 0, 0, 5,
                               0x7f, 0xff, 0xff, 0xff, 0xac}},  // lookupswitch {5: +0x7fffffff}
  };
  for (const Case& c : cases) b.method(0x9, c.name, "(I)I", {b.code(c.maxStack, c.maxLocals, c.code)});
  b.method(0x9, "fine", "(I)I", {b.code(2, 1, {0x1a, 0x05, 0x68, 0xac})});  // x * 2
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll({"hand.Bad"}, handLoader("hand.Bad", b.build("hand/Bad", "java/lang/Object")));
  EXPECT_EQ(translator.failures(), static_cast<int>(std::size(cases)));
  for (const Case& c : cases) EXPECT_EQ(run(find(classes[0], c.name, "(I)I"), {3}), "!Error") << c.name;
  EXPECT_EQ(run(find(classes[0], "fine", "(I)I"), {3}), "6");
}

// The translator takes the verifier's word on which methods call: in a
// verified class, an invoke in a method the verifier did not mark stops it,
// rather than compiling a call into a frame without the stack check.
TEST_F(MethodTranslatorTest, AnInvokeTheVerifierDidNotMarkIsABrokenAssertion) {
  testing::ClassFileBuilder b;
  uint8_t fine = static_cast<uint8_t>(b.methodRef("hand/Unmarked", b.nameAndType("fine", "(I)I")));
  b.method(0x9, "calls", "(I)I", {b.code(1, 1, {0x1a, 0xb8, 0x00, fine, 0xac})});  // fine(x)
  b.method(0x9, "fine", "(I)I", {b.code(2, 1, {0x1a, 0x05, 0x68, 0xac})});
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  ClassPathLoader::Result r = handLoader("hand.Unmarked", b.build("hand/Unmarked", "java/lang/Object")).load("hand.Unmarked");
  ASSERT_FALSE(r.error);
  r.cls->flags |= cls::kVerified;  // passed, yet nothing marked
  EXPECT_DEATH(translator.compileClass(r.cls), "ASSERTION FAILED in .*translate_call.cpp.*kVerified");
}

// A native method of a suite class keeps the error trap as its code (no C
// function is bound to it): its class translates, and a call of it throws.
TEST_F(MethodTranslatorTest, NativeMethodsOfSuiteClassesCallTheErrorTrap) {
  testing::ClassFileBuilder b;
  uint8_t native = static_cast<uint8_t>(b.methodRef("hand/Native", b.nameAndType("twice", "(I)I")));
  b.method(0x109, "twice", "(I)I", {});                                           // public static native
  b.method(0x9, "callsNative", "(I)I", {b.code(1, 1, {0x1a, 0xb8, 0x00, native, 0xac})});
  b.method(0x9, "plain", "(I)I", {b.code(2, 1, {0x1a, 0x04, 0x60, 0xac})});       // x + 1
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll({"hand.Native"}, handLoader("hand.Native", b.build("hand/Native", "java/lang/Object")));
  EXPECT_EQ(translator.failures(), 0);
  EXPECT_EQ(run(find(classes[0], "callsNative", "(I)I"), {3}), "!Error");
  EXPECT_EQ(run(find(classes[0], "plain", "(I)I"), {3}), "4");
}

TEST_F(MethodTranslatorTest, CasesMatchTheHostJvm) {
  if (!runCaseTable()) GTEST_SKIP() << "no reference results (no JDK at build time)";
}

// With free locks, synchronized methods and blocks take and leave them in
// line, without the monitor entries.
TEST_F(MethodTranslatorTest, CasesMatchTheHostJvmWithThinLocksInLine) {
  lockAtBirth = 0;
  bool ran = runCaseTable();
  lockAtBirth = kOtherThread;
  if (!ran) GTEST_SKIP() << "no reference results (no JDK at build time)";
}

// The same with code blocks of at most 160 bytes: methods continue in new
// blocks, try ranges are split at block ends, code is found by its pieces.
TEST_F(MethodTranslatorTest, CasesMatchTheHostJvmInSmallBlocks) {
  active = &smallTranslator;
  active->setCompileFlags(MethodTranslator::kRecordPieces);
  if (!runCaseTable()) GTEST_SKIP() << "no reference results (no JDK at build time)";
}

// With only two callee-saved registers most locals and stack homes live in
// the frame: loads, stores, spills and outgoing arguments all go to memory.
TEST_F(MethodTranslatorTest, CasesMatchTheHostJvmWithTwoRegisters) {
  translator.setCalleeSavedRegisters(2);
  if (!runCaseTable()) GTEST_SKIP() << "no reference results (no JDK at build time)";
}

// With the time slice always used up every yield point calls the kernel's
// stub, which keeps r0-r3 only: the results stay the same.
TEST_F(MethodTranslatorTest, CasesMatchTheHostJvmWhileYielding) {
  rescheduleFlag = 1;
  bool ran = runCaseTable();
  rescheduleFlag = 0;
  if (!ran) GTEST_SKIP() << "no reference results (no JDK at build time)";
}

// An enter that throws takes no level: the unwinder releases the monitors
// entered before it and nothing for the frame whose own enter failed, and
// a failed monitorenter lies outside its block's release handler.
TEST_F(MethodTranslatorTest, FailedMonitorEntersReleaseOnlyWhatWasEntered) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll(kCaseClasses);
  const MethodInfo* nested = find(classes[0], "nestedMonitors", "(I)I");
  ASSERT_NE(nested, nullptr);
  // The outer block, the inner block, syncGuarded (with a handler), syncStatic.
  for (uint32_t failing = 1; failing <= 4; failing++) {
    vylo_test_monitor_enters = vylo_test_monitor_exits = 0;
    vylo_test_failing_enter = failing;
    EXPECT_EQ(run(nested, {5}), "!Error") << "enter " << failing;
    EXPECT_EQ(vylo_test_monitor_enters, failing - 1) << "enter " << failing;
    EXPECT_EQ(vylo_test_monitor_exits, failing - 1) << "enter " << failing;
  }
  vylo_test_failing_enter = 0;
  EXPECT_EQ(run(nested, {5}), "25");  // (5 + 5) + 5 * 3
}

// A field load, a field store, an array access, an array length and a call
// through the vtable leave out the test for null: each access of null faults
// and the fault becomes the null-pointer trap at the access, inside its try.
// A failed stack-limit or bounds check faults into its trap at its marker.
TEST_F(MethodTranslatorTest, NullAccessesAndFailedChecksFaultIntoTheirTraps) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll(kCaseClasses);
  const MethodInfo* m = find(classes[0], "nullAccessKeepsLocals", "(I)I");
  ASSERT_NE(m, nullptr);
  uint32_t before = TrapFaults::trapsTaken();
  EXPECT_EQ(run(m, {0}), "15813");
  EXPECT_EQ(TrapFaults::trapsTaken() - before, 7u);
  EXPECT_EQ(run(m, {7}), "74");
  EXPECT_EQ(TrapFaults::trapsTaken() - before, 7u);
  const MethodInfo* overflow = find(classes[0], "stackOverflow", "(I)I");
  ASSERT_NE(overflow, nullptr);
  EXPECT_EQ(run(overflow, {5}), "!StackOverflowError");
  EXPECT_EQ(TrapFaults::trapsTaken() - before, 8u);
  const MethodInfo* bounds = find(classes[0], "catchTrap", "(I)I");
  ASSERT_NE(bounds, nullptr);
  EXPECT_EQ(run(bounds, {3}), "-1");
  EXPECT_EQ(TrapFaults::trapsTaken() - before, 9u);
}

// new takes a small object from the open region (its vtable, its bitmap
// bit, the rest cleared) and calls the entry once the region is full: the
// case computes the same either way.
TEST_F(MethodTranslatorTest, NewTakesSmallObjectsFromTheOpenRegion) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll(kCaseClasses);
  const MethodInfo* m = find(classes[0], "nullFactsAcrossCalls", "(I)I");  // two objects of the case class
  ASSERT_NE(m, nullptr);
  const std::string expected = run(m, {2});
  const uint32_t size = (static_cast<uint32_t>(classes[0]->instanceSize) + 31) & ~31u;
  alignas(32) static uint8_t space[256];
  static uint32_t bits[1];
  auto open = [&](uint32_t room) {
    std::memset(space, 0, sizeof space);
    bits[0] = 0;
    allocationRegion[0] = reinterpret_cast<uint32_t>(space);
    allocationRegion[1] = allocationRegion[0] + room;
    allocationRegion[2] = reinterpret_cast<uint32_t>(space) - 64;  // granules 2 and up
    allocationRegion[3] = reinterpret_cast<uint32_t>(bits);
  };
  for (uint32_t objects : {2u, 1u, 0u}) {
    open(objects * size);
    size_t before = allocated.size();
    EXPECT_EQ(run(m, {2}), expected) << objects;
    EXPECT_EQ(allocationRegion[0], reinterpret_cast<uint32_t>(space) + objects * size) << objects;
    EXPECT_EQ(allocated.size() - before, 2 - objects) << "the rest from the entry";
    uint32_t granules = 0;
    for (uint32_t k = 0; k < objects; k++) {
      auto* o = reinterpret_cast<ObjectHeader*>(space + k * size);
      EXPECT_EQ(o->vtable, classes[0]->vtable);
      EXPECT_EQ(o->lock, 0u);
      granules |= 1u << (2 + k * size / 32);
    }
    EXPECT_EQ(bits[0], granules) << objects;
  }
  // An object, an int[3] (32 bytes) and a long[3] (64 bytes).
  const MethodInfo* arrays = find(classes[0], "stackShapes", "(I)I");
  ASSERT_NE(arrays, nullptr);
  allocationRegion[0] = allocationRegion[1] = 0;
  const std::string expectedWithArrays = run(arrays, {9});
  open(sizeof space);
  EXPECT_EQ(run(arrays, {9}), expectedWithArrays);
  EXPECT_EQ(allocationRegion[0], reinterpret_cast<uint32_t>(space) + size + 32 + 64);
  auto* ints = reinterpret_cast<ArrayObject*>(space + size);
  auto* longs = reinterpret_cast<ArrayObject*>(space + size + 32);
  EXPECT_EQ(ints->length, 3);
  EXPECT_EQ(longs->length, 3);
  EXPECT_EQ(arrayData<int64_t>(longs)[2], 63);
  EXPECT_EQ(bits[0], 1u << 2 | 1u << (2 + size / 32) | 1u << (3 + size / 32));
  allocationRegion[0] = allocationRegion[1] = 0;
}

// The verifier marks the methods whose every return is of the receiver.
TEST_F(MethodTranslatorTest, OnlyMethodsReturningTheirReceiverAreMarked) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll(kCaseClasses);
  ClassDescriptor* chain = classes.back();
  EXPECT_TRUE(find(chain, "add", "(I)Lfixtures.translate.Chain;")->is(methodflag::kReturnsThis));
  EXPECT_FALSE(find(chain, "addOrNull", "(I)Lfixtures.translate.Chain;")->is(methodflag::kReturnsThis));
  EXPECT_FALSE(find(chain, "addOrOther", "(I)Lfixtures.translate.Chain;")->is(methodflag::kReturnsThis));
}

// A synchronized method takes a free lock and leaves it without the monitor
// entries; a lock held by another thread goes through both entries and
// stays that thread's.
TEST_F(MethodTranslatorTest, SynchronizedMethodsCallTheMonitorEntriesOnlyForLocksHeldElsewhere) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll(kCaseClasses);
  const MethodInfo* syncStatic = find(classes[0], "syncStatic", "(I)I");
  ASSERT_NE(syncStatic, nullptr);
  for (uint32_t held : {0u, kOtherThread}) {
    classes[0]->header.lock = held;
    vylo_test_monitor_enters = vylo_test_monitor_exits = 0;
    EXPECT_EQ(run(syncStatic, {7}), "21");
    uint32_t calls = held == 0 ? 0 : 1;
    EXPECT_EQ(vylo_test_monitor_enters, calls) << held;
    EXPECT_EQ(vylo_test_monitor_exits, calls) << held;
    EXPECT_EQ(classes[0]->header.lock, held);
  }
}

// With the time slice used up, a loop closed by a backward branch polls the
// flag before its backward branch: ecj tests a for loop's condition at the
// bottom, so 10 iterations make 11 polls. The result is unchanged.
TEST_F(MethodTranslatorTest, BackwardBranchesPollTheRescheduleFlag) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll(kCaseClasses);
  const MethodInfo* loop = find(classes[0], "loopSum", "(I)I");
  vylo_test_yields = 0;
  rescheduleFlag = 1;
  std::string result = run(loop, {10});
  rescheduleFlag = 0;
  EXPECT_EQ(result, "285");
  EXPECT_EQ(vylo_test_yields, 11u);
  vylo_test_yields = 0;
  EXPECT_EQ(run(loop, {10}), "285");
  EXPECT_EQ(vylo_test_yields, 0u);
  // Guarded by a field's array, the loop polls before the guard reads the
  // field instead: as often.
  const MethodInfo* fieldLoop = find(classes[0], "fieldLoopSum", "(I)I");
  vylo_test_yields = 0;
  rescheduleFlag = 1;
  result = run(fieldLoop, {10});
  rescheduleFlag = 0;
  EXPECT_EQ(result, "285");
  EXPECT_EQ(vylo_test_yields, 11u);
}

// Whatever compare closes a loop, it polls once each time it tests its
// condition while the slice is used up, and never calls the kernel with
// time left, not when the loop ends either: 10 passes make 11 polls.
TEST_F(MethodTranslatorTest, EveryKindOfLoopComparePollsOncePerTest) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll(kCaseClasses);
  const MethodInfo* loop = find(classes[0], "loopOfKind", "(I)I");
  ASSERT_NE(loop, nullptr);
  for (uint32_t kind = 0; kind < 16; kind++) {
    uint32_t x = 10 << 4 | kind;
    vylo_test_yields = 0;
    std::string free = run(loop, {x});
    EXPECT_EQ(vylo_test_yields, 0u) << kind;
    rescheduleFlag = 1;
    std::string yielding = run(loop, {x});
    rescheduleFlag = 0;
    EXPECT_EQ(yielding, free) << kind;
    EXPECT_EQ(vylo_test_yields, 11u) << kind;
  }
}

// A loop of at most a few passes, counted by a constant bound (or a local
// that only ever holds one constant), polls only through the loop around
// it: 5 passes of the outer loop make 6 polls.
TEST_F(MethodTranslatorTest, CountedInnerLoopsLeaveThePollToTheLoopAroundThem) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll(kCaseClasses);
  const std::pair<const char*, const char*> cases[] = {{"nestedCounted", "406339861"},
                                                       {"countedByConstantLocal", "-65409765"}};
  for (const auto& [name, want] : cases) {
    const MethodInfo* nested = find(classes[0], name, "(I)I");
    vylo_test_yields = 0;
    rescheduleFlag = 1;
    std::string result = run(nested, {1});
    rescheduleFlag = 0;
    EXPECT_EQ(result, want) << name;
    EXPECT_EQ(vylo_test_yields, 6u) << name;
  }
}

// The prologue stores the caller's sp through ip: an STMDB whose list holds
// its own base register sp stores an unpredictable word on ARMv5.
TEST_F(MethodTranslatorTest, ProloguesNeverStoreTheirBaseRegister) {
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll(kCaseClasses);
  int prologues = 0;
  for (ClassDescriptor* c : classes) {
    for (const MethodInfo& m : ClassInfo::of(c)->methods) {
      if (m.code == 0 || m.is(method::kNative) || m.is(method::kAbstract)) continue;
      if (word(m.code) == tiny::kReturn || word(m.code + 4) == tiny::kReturn) continue;  // no frame
      uint16_t list = savedList(m.code);
      EXPECT_EQ(list & (1u << 13), 0u) << MethodLookup::nameOf(m);
      EXPECT_NE(list & (1u << 12), 0u) << MethodLookup::nameOf(m);
      prologues++;
    }
  }
  EXPECT_GT(prologues, 20);
}

}  // namespace
}  // namespace vylo
