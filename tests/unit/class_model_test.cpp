// Class models keep apart: what one model registers, links or remembers is
// not seen through another, and the previous model comes back after a scope.
#include "classes/class_model.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/unit/fake_classes.h"

namespace vylo {
namespace {

TEST(ClassModel, ModelsKeepTheirOwnClassesAndContext) {
  testing::FakeClasses fakes;
  ClassModel first;
  ClassModel::Current inFirst(first);
  ClassDescriptor* object = fakes.named("java.lang.Object", cls::kPublic | cls::kServedApi | cls::kLinked);
  ClassRegistry::setRomClasses(&object, 1);
  ClassDescriptor* loaded = fakes.make(cls::kPublic);
  ASSERT_EQ(ClassRegistry::registerClass(loaded, "p.A"), cls::kStateRegistered);
  LinkContext::set("p.A");
  // Asked while first is current, so this model has already found its Object when the second one
  // is asked and must answer null.
  ASSERT_EQ(Linker::objectClass(), object);

  {
    ClassModel second;
    ClassModel::Current inSecond(second);
    EXPECT_EQ(ClassRegistry::romCount(), 0);
    EXPECT_EQ(ClassRegistry::loadedSlots(), 0);
    // Id -1 is the first one a model gives to a registered class. It names p.A in first, nothing
    // here yet, and p.B once that is registered below.
    EXPECT_EQ(ClassRegistry::byId(-1), nullptr);
    EXPECT_EQ(ClassRegistry::findByName("p.A", true), nullptr);
    EXPECT_EQ(Linker::objectClass(), nullptr) << "java.lang.Object of another model";
    EXPECT_EQ(LinkContext::use(), "");
    ClassDescriptor* other = fakes.make(cls::kPublic);
    EXPECT_EQ(ClassRegistry::registerClass(other, "p.B"), cls::kStateRegistered);
    EXPECT_EQ(other->classId, -1);
  }

  // Leaving the block destroyed inSecond, which made first current again. The lookups below show
  // that its classes, link context and Object were untouched by the work done in second.
  EXPECT_EQ(&ClassModel::current(), &first);
  EXPECT_EQ(ClassRegistry::byId(-1), loaded);
  EXPECT_EQ(ClassRegistry::findByName("p.A", true), loaded);
  EXPECT_EQ(ClassRegistry::findByName("p.B", true), nullptr);
  // use() returns text ready to append to a message, with its leading space; without a context it
  // is empty, as seen in second.
  EXPECT_EQ(LinkContext::use(), " (used in p.A)");
  EXPECT_EQ(Linker::objectClass(), object);
}

TEST(ClassModelDeathTest, UseAfterTheCurrentModelIsGoneFailsPlainly) {
  // The statement runs in a child process, so replacing and destroying the current model there
  // leaves the model of the other tests alone. The id asked for is irrelevant, since the call must
  // die before any lookup.
  EXPECT_DEATH(
      {
        auto model = std::make_unique<ClassModel>();
        ClassModel::makeCurrent(*model);
        model.reset();
        ClassRegistry::byId(16);
      },
      "class layer used without a class model");
}

}  // namespace
}  // namespace vylo
