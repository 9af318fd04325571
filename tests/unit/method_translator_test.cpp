// The translator against the host JVM: the fixture fixtures.translate.Cases
// (compiled by ecj) is translated into the code arena with the class library's
// java.lang.Object, run under qemu through the boot-world harness, and every
// case compared with the result the host's java printed for it at build time.
#include "compiler/method_translator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "compiler/class_linker.h"
#include "compiler/descriptor_codec.h"
#include "compiler/descriptors.h"
#include "compiler/plain_code_store.h"
#include "tests/unit/class_space_fixture.h"

#define KERNEL_ENTRY(id, symbol, words, flags) extern "C" void symbol() __attribute__((weak));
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
void vylo_test_trap_uncaught();
void vylo_test_return();
void vylo_test_interface_lookup();
void vylo_test_new_object();
void vylo_test_new_array();
void vylo_test_new_multi_array();
void vylo_test_instance_of();
void vylo_test_check_cast();
void vylo_test_array_store();
extern uint32_t vylo_test_trap_kind, vylo_test_trap_pc, vylo_test_trap_lr;
}

namespace vylo {
namespace {

// ---------------------------------------------------------------- stand-ins

uint32_t rescheduleFlag = 0;
alignas(8) uint8_t heap[4 << 20];
size_t heapUsed = 0;

ObjectHeader* allocate(VTable* vtable, uint32_t bytes) {
  bytes = (bytes + 7) & ~7u;
  if (heapUsed + bytes > sizeof(heap)) return nullptr;
  auto* o = reinterpret_cast<ObjectHeader*>(heap + heapUsed);
  heapUsed += bytes;
  std::memset(o, 0, bytes);
  o->vtable = vtable;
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

extern "C" ObjectHeader* vylo_test_check_cast_c(ObjectHeader* o, ClassDescriptor*) { return o; }

extern "C" void vylo_test_array_store_c(ArrayObject* a, int32_t index, ObjectHeader* value) {
  arrayData<ObjectHeader*>(a)[index] = value;
}

uint32_t address(void (*f)()) { return reinterpret_cast<uint32_t>(f); }

const KernelSymbols& harnessSymbols() {
  static KernelSymbols symbols = [] {
    KernelSymbols s;
#define KERNEL_ENTRY(id, symbol, words, flags) s.entries[static_cast<int>(KernelEntry::id)] = address(symbol);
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
    set(KernelEntry::Athrow, vylo_test_trap_uncaught);
    set(KernelEntry::NewObject, vylo_test_new_object);
    set(KernelEntry::NewArray, vylo_test_new_array);
    set(KernelEntry::NewMultiArray, vylo_test_new_multi_array);
    set(KernelEntry::CheckCast, vylo_test_check_cast);
    set(KernelEntry::InstanceOf, vylo_test_instance_of);
    set(KernelEntry::ArrayStore, vylo_test_array_store);
    set(KernelEntry::InterfaceLookup, vylo_test_interface_lookup);
    set(KernelEntry::EnsureInitialized, vylo_test_return);
    set(KernelEntry::MonitorEnter, vylo_test_return);
    set(KernelEntry::MonitorExit, vylo_test_return);
    set(KernelEntry::YieldPoint, vylo_test_return);
    set(KernelEntry::SaveRegisters, vylo_test_return);
    s.variables[static_cast<int>(KernelVariable::RescheduleFlag)] = reinterpret_cast<uint32_t>(&rescheduleFlag);
    return s;
  }();
  return symbols;
}

// What a run ended with: a value, or the exception a trap stands for.
std::string outcome(uint64_t value) {
  if (vylo_test_trap_lr != 0) return "!ArithmeticException";
  switch (vylo_test_trap_kind) {
    case 0: return std::to_string(static_cast<int32_t>(value));
    case 1: return "!NullPointerException";
    case 2: return "!ArrayIndexOutOfBoundsException";
    case 4: return "!ClassCastException";
    case 6: return "!StackOverflowError";
    default: return "!trap" + std::to_string(vylo_test_trap_kind);
  }
}

class MethodTranslatorTest : public testing::ClassSpaceTest {
 protected:
  PlainCodeStore store{harnessSymbols()};
  ArmEmitter emitter{store};
  MethodTranslator translator{emitter};

  void compileAll(const std::vector<std::string>& fixtures) {
    emitter.reset();
    ClassDescriptor* object = ClassRegistry::findByName("java.lang.Object", true);
    {
      ClassSpace::Current current(rom);
      ASSERT_TRUE(translator.compileClass(object));
    }
    ClassPathLoader loader = fixtureLoader();
    for (const std::string& name : fixtures) {
      ClassPathLoader::Result r = loader.load(name);
      ASSERT_FALSE(r.error) << name << ": " << r.error->message;
      classes.push_back(r.cls);
    }
    for (ClassDescriptor* c : classes) ASSERT_TRUE(translator.compileClass(c)) << Linker::nameOf(c);
    translator.finishRun();
    {
      ClassSpace::Current current(rom);
      ASSERT_EQ(ClassLinker::buildMethodTables(object), std::nullopt);
    }
    for (ClassDescriptor* c : classes) ASSERT_EQ(ClassLinker::buildMethodTables(c), std::nullopt);
  }

  const MethodInfo* find(ClassDescriptor* cls, const std::string& name, const char* descriptor) {
    int32_t id = ClassSpace::current().methodNames.intern(name);
    return MethodLookup::findDeclared(cls, static_cast<SymbolId>(id), DescriptorCodec::encodeMethod(descriptor));
  }

  std::string run(const MethodInfo* m, std::vector<uint32_t> words, uint32_t stackLimit = 0) {
    vylo_test_trap_kind = 0;
    vylo_test_trap_lr = 0;
    words.resize(std::max<size_t>(words.size(), 4));
    if (stackLimit == 0) {
      uint32_t here = reinterpret_cast<uint32_t>(&words);
      stackLimit = here - 256 * 1024;
    }
    return outcome(vylo_test_call_in(m->code, words.data(), static_cast<int>(words.size()), stackLimit));
  }

  std::vector<ClassDescriptor*> classes;
};

TEST_F(MethodTranslatorTest, CasesMatchTheHostJvm) {
  std::ifstream expected(VYLO_TRANSLATOR_EXPECTED);
  if (!expected) GTEST_SKIP() << "no reference results (no JDK at build time)";
  loadClassLibrary();
  ClassSpace::Current current(runtimeSpace());
  compileAll({"fixtures.translate.Cases", "fixtures.translate.Shape", "fixtures.translate.Square",
              "fixtures.translate.Circle", "fixtures.translate.Measured"});
  std::string line;
  int checked = 0;
  while (std::getline(expected, line)) {
    std::istringstream fields(line);
    std::string name, want;
    int32_t input;
    fields >> name >> input >> want;
    const MethodInfo* m = find(classes[0], name, "(I)I");
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(run(m, {static_cast<uint32_t>(input)}), want) << name << "(" << input << ")";
    checked++;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace vylo
