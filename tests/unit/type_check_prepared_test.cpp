// Type checks over classes compiled by ecj, loaded and prepared by the class
// loader (the class library as the ROM holds it, the fixtures as a suite's
// classes), with objects from the heap.
#include <memory>
#include <optional>
#include <string>

#include "compiler/classfile/class_linker.h"
#include "tests/unit/class_space_fixture.h"
#include "tests/unit/kernel_fixture.h"
#include "vm/type_check.h"

extern "C" int vylo_instance_of(vylo::ObjectHeader*, vylo::ClassDescriptor*);
extern "C" vylo::ObjectHeader* vylo_check_cast(vylo::ObjectHeader*, vylo::ClassDescriptor*);
extern "C" void vylo_array_store(vylo::ArrayObject*, int32_t, vylo::ObjectHeader*);
extern "C" void test_outer();
extern "C" void test_inner();

namespace vylo::testing {
namespace {

uint32_t word(const void* p) { return reinterpret_cast<uint32_t>(p); }

class PreparedTypeCheckTest : public ClassSpaceTest {
 protected:
  static constexpr uint32_t kHeapSize = 256 * 1024;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(loadClassLibrary());
    {
      ClassSpace::Current current(rom);
      for (const std::string& name : libraryClasses) withTables(ClassRegistry::findByName(name, true));
      for (int k = 0; k < static_cast<int>(KnownClass::Count); k++) {
        auto id = static_cast<KnownClass>(k);
        std::string_view name = KnownClasses::javaName(id);
        // The kernel's own classes (backtrace chunks, isolates) are not in this library.
        ClassDescriptor* cls = name[0] == '[' ? withTables(Linker::findClass(name, false, false))
                                              : ClassRegistry::findByName(name, true);
        KnownClasses::set(id, cls);
      }
    }
    inRuntime_ = std::make_unique<ClassSpace::Current>(runtimeSpace());
    ClassPathLoader loader = fixtureLoader();
    for (const char* name : {"fixtures.types.Level6", "fixtures.types.Loose"}) {
      ClassPathLoader::Result r = loader.load(name);
      ASSERT_FALSE(r.error) << name << ": " << r.error->message;
    }
    startKernel(callState_, kHeapSize);
  }
  void TearDown() override {
    stopKernel();
    inRuntime_.reset();
  }

  static ClassDescriptor* withTables(ClassDescriptor* cls) {
    EXPECT_EQ(ClassLinker::buildMethodTables(cls), std::nullopt) << Linker::nameOf(cls);
    return cls;
  }

  // A type as Java source spells it ("Level6", "Tagged[]", "int[]", "String[][]"):
  // fixtures.types or java.lang, prepared with its tables.
  static ClassDescriptor* type(std::string source) {
    std::string dims;
    while (source.size() > 2 && source.compare(source.size() - 2, 2, "[]") == 0) {
      dims += '[';
      source.resize(source.size() - 2);
    }
    std::string name = source == "Object" || source == "String" ? "java.lang." + source : "fixtures.types." + source;
    if (dims.empty()) {
      ClassDescriptor* cls = ClassRegistry::findByName(name, true);
      EXPECT_NE(cls, nullptr) << name;
      return cls != nullptr && ClassLinker::getsMethodTables(cls) ? withTables(cls) : cls;
    }
    return withTables(Linker::findClass(dims + (source == "int" ? "I" : "L" + name + ";"), false, false));
  }

  // A new instance of the type (arrays of two elements); null for none.
  static ObjectHeader* instance(const char* source) {
    if (source == nullptr) return nullptr;
    ClassDescriptor* cls = type(source);
    if (cls->flags & cls::kArray) return &Heap::newArrayOrNull(2, cls)->header;
    return Heap::newObjectOrNull(cls);
  }

  static bool is(const ObjectHeader* exception, KnownClass k) {
    return exception != nullptr && exception->vtable->klass == KnownClasses::get(k);
  }

  std::unique_ptr<ClassSpace::Current> inRuntime_;
  uint32_t callState_[ncs::kDefaultWords] = {};
};

// instanceof, checkcast and Class.isAssignableFrom agree on every case.
TEST_F(PreparedTypeCheckTest, InstanceOfCheckCastAndAssignabilityAcrossPreparedHierarchies) {
  struct Case {
    const char* object;  // the instance's type; null for a null reference
    const char* target;
    bool expected;
  };
  const Case cases[] = {
      {nullptr, "Object", false},
      {nullptr, "Tagged", false},
      {"Level6", "Level6", true},    // its own vtable
      {"Level6", "Level5", true},    // depth 5: beyond the ancestor words
      {"Level6", "Level4", true},    // ancestor word 4
      {"Level6", "Level1", true},    // the abstract root
      {"Level6", "Object", true},
      {"Level6", "Labelled", true},  // through the superclass
      {"Level6", "Tagged", true},    // its super-interface, through the superclass
      {"Level6", "Marker", true},    // no methods, still a table
      {"Level6", "Loose", false},
      {"Level5", "Level6", false},   // a subclass beyond the ancestor words
      {"Level2", "Level3", false},   // a subclass within them
      {"Level2", "Marker", false},
      {"Loose", "Tagged", true},
      {"Loose", "Labelled", false},
      {"Loose", "Level1", false},
      {"String", "Tagged", false},
      {"Level6[]", "Level1[]", true},
      {"Level6[]", "Labelled[]", true},
      {"Level6[]", "Object[]", true},
      {"Level6[]", "Object", true},
      {"Level6[]", "Level6", false},
      {"Level6[]", "Tagged", false},
      {"Level6[]", "String[]", false},
      {"Level3[]", "Level4[]", false},
      {"Labelled[]", "Tagged[]", true},
      {"Tagged[]", "Labelled[]", false},
      {"Tagged[]", "Level1[]", false},
      {"Tagged[]", "Object[]", true},
      {"String[]", "Object[]", true},
      {"Object[]", "String[]", false},
      {"Level2[][]", "Level1[][]", true},
      {"Level2[][]", "Object[]", true},   // a Level2[] is an Object
      {"Level2[][]", "Tagged[]", false},
      {"Level2[][]", "Level1[]", false},
      {"int[]", "Object", true},
      {"int[]", "Object[]", false},
      {"int[][]", "Object[]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object != nullptr ? c.object : "null") + " -> " + c.target);
    ObjectHeader* object = instance(c.object);
    ClassDescriptor* target = type(c.target);
    ASSERT_TRUE(c.object == nullptr || object != nullptr);
    EXPECT_EQ(TypeCheck::instanceOf(object, target), c.expected);
    EXPECT_EQ(vylo_instance_of(object, target), c.expected ? 1 : 0);
    if (object != nullptr) {
      EXPECT_EQ(TypeCheck::isAssignableFrom(target, object->vtable->klass), c.expected);
    }

    uint32_t result = 0xdead;
    ObjectHeader* thrown = callJava(reinterpret_cast<CodeAddress>(&vylo_check_cast), word(object), word(target),
                                    0, 0, &result);
    if (c.expected || object == nullptr) {
      EXPECT_EQ(thrown, nullptr);
      EXPECT_EQ(result, word(object));
    } else {
      EXPECT_TRUE(is(thrown, KnownClass::ClassCastException));
    }
  }
}

// aastore: a null array first, then the index, then the element type.
TEST_F(PreparedTypeCheckTest, ArrayStoreChecksNullThenIndexThenElementType) {
  struct Case {
    const char* array;  // the array's type; null for a null array
    int32_t index;
    const char* value;
    std::optional<KnownClass> thrown;
  };
  const Case cases[] = {
      {nullptr, 0, "Level6", KnownClass::NullPointerException},
      {nullptr, -1, "String", KnownClass::NullPointerException},
      {"Tagged[]", 2, "String", KnownClass::ArrayIndexOutOfBoundsException},
      {"Tagged[]", -1, nullptr, KnownClass::ArrayIndexOutOfBoundsException},
      {"Tagged[]", 0, "String", KnownClass::ArrayStoreException},
      {"Tagged[]", 0, "Level6", {}},
      {"Tagged[]", 1, "Loose", {}},
      {"Tagged[]", 1, nullptr, {}},
      {"Labelled[]", 0, "Loose", KnownClass::ArrayStoreException},
      {"Level1[]", 1, "Level2", {}},
      {"Level1[]", 1, "Loose", KnownClass::ArrayStoreException},
      {"Level5[]", 0, "Level4", KnownClass::ArrayStoreException},  // beyond the ancestor words
      {"Level5[]", 0, "Level6", {}},
      {"Object[]", 0, "Level6", {}},
      {"Object[]", 1, "Tagged[]", {}},
      {"String[]", 0, "String", {}},
      {"String[]", 0, "Level6", KnownClass::ArrayStoreException},
      {"Object[][]", 0, "String[]", {}},
      {"Object[][]", 0, "int[]", KnownClass::ArrayStoreException},
      {"Object[][]", 0, "String", KnownClass::ArrayStoreException},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.array != nullptr ? c.array : "null") + "[" + std::to_string(c.index) + "] = " +
                 (c.value != nullptr ? c.value : "null"));
    auto* array = reinterpret_cast<ArrayObject*>(instance(c.array));
    ObjectHeader* value = instance(c.value);
    ObjectHeader* thrown = callJava(reinterpret_cast<CodeAddress>(&vylo_array_store), word(array),
                                    static_cast<uint32_t>(c.index), word(value));
    if (c.thrown) {
      EXPECT_TRUE(is(thrown, *c.thrown));
      if (array != nullptr && c.index >= 0 && c.index < 2) {
        EXPECT_EQ(arrayData<ObjectHeader*>(array)[c.index], nullptr);
      }
    } else {
      EXPECT_EQ(thrown, nullptr);
      EXPECT_EQ(arrayData<ObjectHeader*>(array)[c.index], value);
    }
  }
}

// invokeinterface's lookup: the table of the interface, else an Error.
TEST_F(PreparedTypeCheckTest, InterfaceLookupFindsEveryInheritedInterfaceAndTrapsOtherwise) {
  struct Case {
    const char* object;
    const char* iface;
    bool found;
  };
  const Case cases[] = {
      {"Level6", "Labelled", true}, {"Level6", "Tagged", true}, {"Level6", "Marker", true},
      {"Level4", "Marker", true},   {"Level3", "Marker", false}, {"Loose", "Tagged", true},
      {"Loose", "Labelled", false}, {"String", "Tagged", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " as " + c.iface);
    ObjectHeader* object = instance(c.object);
    ClassDescriptor* iface = type(c.iface);
    InterfaceTable* table = TypeCheck::interfaceTable(object, iface);
    EXPECT_EQ(table != nullptr, c.found);
    uint32_t answer = 0;
    if (c.found) {
      // test_inner(which 7, object, interface) answers the table the lookup found.
      ASSERT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_inner), 0, 7, word(object), word(iface), &answer),
                nullptr);
      EXPECT_EQ(answer, word(table));
      EXPECT_EQ(table->iface, iface);
    } else {
      // test_outer catches what the lookup in test_inner raises and answers it.
      ASSERT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_outer), 7, 0, word(object), word(iface), &answer),
                nullptr);
      EXPECT_TRUE(is(reinterpret_cast<ObjectHeader*>(answer), KnownClass::Error));
    }
  }
}

}  // namespace
}  // namespace vylo::testing
