// Class ids, name lookup and visibility of the class registry.
#include "classes/class_registry.h"

#include <gtest/gtest.h>

#include "classes/class_model.h"
#include "tests/unit/fake_classes.h"

namespace vylo {
namespace {

// Checks how ClassRegistry numbers classes and which of them each lookup lets through. Six fake
// ROM classes take positive ids from 16 in table order, and classes registered later take negative
// ids from -1 down. Each test gets a fresh ClassModel, made current before anything is registered,
// so ids start again. The lookups differ in what they accept: kernel classes, classes not yet
// linked, and failed ones.
class ClassRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = fakes.named("java.lang.Object", cls::kPublic | cls::kServedApi | cls::kLinked);
    intClass = fakes.named("int", cls::kPublic | cls::kPrimitive | cls::kLinked);
    kernelClass = fakes.named("com.vylo.ams.Main", cls::kPublic | cls::kLinked);
    optional = fakes.named("java.lang.Object", cls::kPublic | cls::kServedApi | cls::kLinked);
    // A feature number other than 0 makes lookup by name pass over this copy, although it has the
    // same name as object.
    optional->feature = 3;
    kernelArray = fakes.named("[Lcom.vylo.ams.Main;", cls::kArray | cls::kLinked, kernelClass);
    objectArray = fakes.named("[Ljava.lang.Object;", cls::kArray | cls::kLinked, object);
    // The order matters: optional gets id 16 and object 17, so a search from the front meets the
    // copy that must be skipped first.
    ClassDescriptor* table[] = {optional, object, intClass, kernelClass, kernelArray, objectArray};
    ClassRegistry::setRomClasses(table, 6);
  }

  // The class is left registered but not linked. Tests that need another state change the
  // descriptor themselves.
  ClassDescriptor* load(const std::string& name) {
    ClassDescriptor* c = fakes.make(cls::kPublic);
    EXPECT_EQ(ClassRegistry::registerClass(c, name), cls::kStateRegistered);
    return c;
  }

  ClassModel model;  // fresh: no class loaded yet
  ClassModel::Current inModel{model};
  testing::FakeClasses fakes;
  ClassDescriptor *object, *intClass, *kernelClass, *optional, *kernelArray, *objectArray;
};

TEST_F(ClassRegistryTest, LoadedIdsCountDownSkippingMinus32AndGrowTheTable) {
  std::vector<ClassDescriptor*> classes;
  // The first 31 classes get -1 to -31, the 32nd skips to -33 and the 33rd gets -34. That no
  // longer fits 32 slots, so the table has 64.
  for (int i = 1; i <= 33; i++) classes.push_back(load("C" + std::to_string(i)));
  EXPECT_EQ(classes[0]->classId, -1);
  EXPECT_EQ(classes[30]->classId, -31);
  EXPECT_EQ(classes[31]->classId, -33);
  EXPECT_EQ(ClassRegistry::loadedSlots(), 64);
  EXPECT_EQ(ClassRegistry::byId(-32), nullptr);
  for (ClassDescriptor* c : classes) {
    EXPECT_EQ(ClassRegistry::byId(c->classId), c);
    // Until a class is linked, instanceSize holds its load state instead of a size.
    EXPECT_EQ(c->instanceSize, cls::kStateRegistered);
  }
  // An id beyond the table's end gives null, just like an empty slot.
  EXPECT_EQ(ClassRegistry::byId(-200), nullptr);

  ClassRegistry::resetLoaded();
  EXPECT_EQ(load("D")->classId, -1);
}

TEST_F(ClassRegistryTest, FullTableRefusesRegistrationAndChangesNothing) {
  ClassDescriptor* last = nullptr;
  // Ids reach down to -0x7fff, which is 32767 values. With -32 left out, 32766 classes fill the
  // table.
  for (int i = 0; i < 0x7fff - 1; i++) {
    last = fakes.make(0);
    ASSERT_EQ(ClassRegistry::registerClass(last, ""), cls::kStateRegistered) << i;
  }
  EXPECT_EQ(last->classId, -0x7fff);
  ClassDescriptor* extra = fakes.make(0);
  EXPECT_EQ(ClassRegistry::registerClass(extra, "Extra"), ClassRegistry::kFull);
  // A refused class keeps its state of 0 and its name is not entered, so the caller can still
  // treat it as unregistered.
  EXPECT_EQ(extra->instanceSize, 0);
  EXPECT_EQ(ClassRegistry::findByName("Extra", true), nullptr);
}

TEST_F(ClassRegistryTest, RomIdsAndTheIdsThatAreNotClassIds) {
  EXPECT_EQ(ClassRegistry::byId(16), optional);
  EXPECT_EQ(ClassRegistry::byId(17), object);
  // Six ROM classes take ids 16 to 21, so 22 is the first one past the table.
  EXPECT_EQ(ClassRegistry::byId(22), nullptr);
  for (int id = 0; id < 16; id++) EXPECT_EQ(ClassRegistry::byId(id), nullptr) << id;
}

TEST_F(ClassRegistryTest, NameLookupHonoursHiddenFeatureAndVisibility) {
  // the feature-numbered copy comes first in the table but is passed over
  EXPECT_EQ(ClassRegistry::findByName("java.lang.Object", false), object);
  // A primitive class is not found by name, even when hidden classes are asked for.
  EXPECT_EQ(ClassRegistry::findByName("int", true), nullptr);
  EXPECT_EQ(ClassRegistry::findByName("com.vylo.ams.Main", false), nullptr);
  EXPECT_EQ(ClassRegistry::findByName("com.vylo.ams.Main", true), kernelClass);
  EXPECT_EQ(ClassRegistry::findLinked("com.vylo.ams.Main").cls, kernelClass);
  EXPECT_EQ(ClassRegistry::findVisible("com.vylo.ams.Main").cls, nullptr);
  EXPECT_EQ(ClassRegistry::findVisible("[Ljava.lang.Object;").cls, objectArray);
  // An array class is as visible as its element class, so an array of a kernel class stays hidden.
  EXPECT_EQ(ClassRegistry::findVisible("[Lcom.vylo.ams.Main;").cls, nullptr);
  EXPECT_EQ(ClassRegistry::findByName("no.such.Class", true), nullptr);

  ClassDescriptor* mine = load("com.vylo.ams.Main");  // a suite may name its own class so
  EXPECT_EQ(ClassRegistry::findVisible("com.vylo.ams.Main").cls, mine);
  // With hidden classes included, the ROM class wins over the loaded one of the same name.
  // findVisible skips it and reaches the suite's class.
  EXPECT_EQ(ClassRegistry::findByName("com.vylo.ams.Main", true), kernelClass);
}

TEST_F(ClassRegistryTest, FailedClassesGiveTheirStoredErrorOrNothing) {
  ClassDescriptor* pending = load("app.Pending");
  EXPECT_EQ(ClassRegistry::findVisible("app.Pending").cls, pending);
  EXPECT_EQ(ClassRegistry::findLinked("app.Pending").cls, nullptr);  // not linked yet

  ClassDescriptor* broken = load("app.Broken");
  ObjectHeader error{};
  // The failed state is written into instanceSize, and the lookups then return the stored error in
  // place of the class.
  broken->instanceSize = cls::kStateFailed;
  ClassRegistry::setLoadError(broken, &error);
  ClassRegistry::Lookup visible = ClassRegistry::findVisible("app.Broken");
  EXPECT_TRUE(visible.failed);
  EXPECT_EQ(visible.error, &error);
  EXPECT_EQ(visible.cls, nullptr);
  ClassRegistry::Lookup linked = ClassRegistry::findLinked("app.Broken");
  EXPECT_TRUE(linked.failed);
  EXPECT_EQ(linked.cls, nullptr);
}

TEST_F(ClassRegistryTest, ImageClassesReplaceTheLoadedTable) {
  load("app.Old");
  ClassDescriptor* a = fakes.named("app.A", cls::kDefinedFromClassFile | cls::kLinked);
  ClassDescriptor* b = fakes.named("app.B", cls::kDefinedFromClassFile | cls::kLinked);
  ClassDescriptor* image[] = {a, b};
  ClassRegistry::replaceLoaded(image, 2);
  EXPECT_EQ(ClassRegistry::findByName("app.Old", true), nullptr);
  EXPECT_EQ(ClassRegistry::findLinked("app.B").cls, b);
  // Image classes are numbered by position, a as -1 and b as -2, replacing app.Old. The next class
  // loaded continues with -3.
  EXPECT_EQ(ClassRegistry::byId(-1), a);
  EXPECT_EQ(load("app.C")->classId, -3);
}

}  // namespace
}  // namespace vylo
