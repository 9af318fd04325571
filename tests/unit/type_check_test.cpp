// Type checks over class, array and interface hierarchies laid out the way
// class preparation lays them out, and the compiled-code entries.
#include "vm/type_check.h"

#include "tests/unit/kernel_fixture.h"

extern "C" int vylo_instance_of(vylo::ObjectHeader*, vylo::ClassDescriptor*);
extern "C" void vylo_array_store(vylo::ArrayObject*, int32_t, vylo::ObjectHeader*);
extern "C" vylo::ObjectHeader* vylo_check_cast(vylo::ObjectHeader*, vylo::ClassDescriptor*);
extern "C" void vylo_interface_lookup();
extern "C" void test_outer();
extern "C" void test_inner();

namespace vylo::testing {
namespace {

class TypeCheckTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    object = known(KnownClass::Object);
    runnable = classes.interface("java.lang.Runnable");
    closeable = classes.interface("p.Closeable");
    stream = classes.interface("p.Stream", {closeable});
    // A <- B <- C <- D <- E <- F <- G: depths 1..7
    ClassDescriptor* super = object;
    for (int d = 1; d <= 7; d++) {
      std::vector<ClassDescriptor*> ifaces;
      if (d == 2) ifaces = {runnable};
      if (d == 6) ifaces = {stream};
      chain[d] = classes.define(std::string("p.C") + std::to_string(d), super, 12, {}, 0, ifaces);
      super = chain[d];
    }
    stringArray = classes.arrayOf(known(KnownClass::String), 2, true, "[Ljava.lang.String;");
  }
  ObjectHeader* instance(ClassDescriptor* cls) { return Heap::newObjectOrNull(cls); }

  ClassDescriptor* object;
  ClassDescriptor* runnable;
  ClassDescriptor* closeable;
  ClassDescriptor* stream;
  ClassDescriptor* chain[8] = {};
  ClassDescriptor* stringArray;
};

TEST_F(TypeCheckTest, InstanceOfAcrossClassesInterfacesAndArrays) {
  ObjectHeader* c3 = instance(chain[3]);
  ObjectHeader* c7 = instance(chain[7]);
  ArrayObject* strings = Heap::newArrayOrNull(2, stringArray);
  ArrayObject* ints = Heap::newArrayOrNull(2, KnownClass::IntArray);
  struct Case {
    const ObjectHeader* object;
    const ClassDescriptor* cls;
    bool expected;
  };
  const Case cases[] = {
      {nullptr, object, false},
      {nullptr, chain[1], false},
      {c3, chain[3], true},   // exact
      {c3, chain[1], true},   // ancestor word
      {c3, chain[4], false},  // a subclass
      {c3, object, true},
      {c3, runnable, true},   // inherited interface
      {c3, stream, false},
      {c7, chain[7], true},   // depth 7: vtable match
      {c7, chain[5], true},   // depth 5: the general test
      {c7, chain[6], true},
      {c7, chain[2], true},
      {c7, closeable, true},  // through a superinterface
      {instance(chain[5]), chain[6], false},
      {&strings->header, known(KnownClass::ObjectArray), true},
      {&strings->header, object, true},
      {&strings->header, stringArray, true},
      {&strings->header, known(KnownClass::IntArray), false},
      {&ints->header, known(KnownClass::ObjectArray), false},
      {&ints->header, known(KnownClass::LongArray), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeCheck::instanceOf(c.object, c.cls), c.expected)
        << &c - cases;
    EXPECT_EQ(vylo_instance_of(const_cast<ObjectHeader*>(c.object), const_cast<ClassDescriptor*>(c.cls)),
              c.expected ? 1 : 0);
  }
}

TEST_F(TypeCheckTest, CheckCastPassesNullAndInstancesAndThrowsOtherwise) {
  ObjectHeader* c3 = instance(chain[3]);
  ObjectHeader* result = nullptr;
  auto cast = [&](ObjectHeader* o, ClassDescriptor* cls) {
    return callJava(reinterpret_cast<CodeAddress>(&vylo_check_cast), reinterpret_cast<uint32_t>(o),
                    reinterpret_cast<uint32_t>(cls), 0, 0, reinterpret_cast<uint32_t*>(&result));
  };
  EXPECT_EQ(cast(nullptr, chain[7]), nullptr);
  EXPECT_EQ(cast(c3, runnable), nullptr);
  EXPECT_EQ(result, c3);
  EXPECT_TRUE(is(cast(c3, chain[4]), KnownClass::ClassCastException));
}

TEST_F(TypeCheckTest, ArrayStoreChecksNullThenIndexThenType) {
  ArrayObject* strings = Heap::newArrayOrNull(2, stringArray);
  ObjectHeader* notAString = instance(chain[1]);
  ObjectHeader* aString = Heap::newObjectOrNull(known(KnownClass::String));
  auto store = [&](ArrayObject* a, int32_t i, ObjectHeader* v) {
    return callJava(reinterpret_cast<CodeAddress>(&vylo_array_store), reinterpret_cast<uint32_t>(a),
                    static_cast<uint32_t>(i), reinterpret_cast<uint32_t>(v));
  };
  struct Case {
    ArrayObject* array;
    int32_t index;
    ObjectHeader* value;
    KnownClass thrown;
  };
  const Case cases[] = {
      {nullptr, 5, notAString, KnownClass::NullPointerException},
      {strings, -1, notAString, KnownClass::ArrayIndexOutOfBoundsException},
      {strings, 2, aString, KnownClass::ArrayIndexOutOfBoundsException},
      {strings, 1, notAString, KnownClass::ArrayStoreException},
  };
  for (const Case& c : cases) EXPECT_TRUE(is(store(c.array, c.index, c.value), c.thrown)) << c.index;
  EXPECT_EQ(store(strings, 1, aString), nullptr);
  EXPECT_EQ(arrayData<ObjectHeader*>(strings)[1], aString);
  EXPECT_EQ(store(strings, 1, nullptr), nullptr);
  EXPECT_EQ(arrayData<ObjectHeader*>(strings)[1], nullptr);
  ArrayObject* objects = Heap::newArrayOrNull(1, KnownClass::ObjectArray);
  EXPECT_EQ(store(objects, 0, &strings->header), nullptr);
}

TEST_F(TypeCheckTest, InterfaceLookupKeepsArgumentsAndTrapsWhenMissing) {
  ObjectHeader* c7 = instance(chain[7]);
  uint32_t table = 0;
  // test_inner(which 7, object, interface): returns the table it found.
  ASSERT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_inner), 0, 7, reinterpret_cast<uint32_t>(c7),
                     reinterpret_cast<uint32_t>(closeable), &table),
            nullptr);
  auto* found = reinterpret_cast<InterfaceTable*>(table);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->iface, closeable);
  EXPECT_EQ(found, TypeCheck::interfaceTable(c7, closeable));

  // test_outer catches what test_inner raises and returns it.
  ObjectHeader* c3 = instance(chain[3]);
  uint32_t caught = 0;
  ASSERT_EQ(callJava(reinterpret_cast<CodeAddress>(&test_outer), 7, 0, reinterpret_cast<uint32_t>(c3),
                     reinterpret_cast<uint32_t>(stream), &caught),
            nullptr);
  EXPECT_TRUE(is(reinterpret_cast<ObjectHeader*>(caught), KnownClass::Error));
}

}  // namespace
}  // namespace vylo::testing
