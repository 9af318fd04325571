/*
 * Checks how commandRecordOf turns a Java Command object into a CommandRecord. The fixture starts
 * a VM for each test and builds Commands by writing their fields directly at the romlayout
 * offsets. One test covers plain copying and absent values, the other the two implicit commands,
 * which must be installed as an override before their records are read.
 */
#include "native/form/command_record.h"

#include <gtest/gtest.h>

#include "classes/class_registry.h"
#include "generated/rom_layout.h"
#include "vm/heap.h"
#include "vm/java_string.h"
#include "vm/vm_start.h"

namespace vylo::form {
namespace {

namespace command = romlayout::Command;

class FormCommandRecord : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VM::start(0, nullptr), 0); }
  void TearDown() override {
    // The override refers to objects in this test's heap, so it is cleared before the VM that
    // holds them shuts down.
    overrideImplicitCommandsForTests(nullptr);
    VM::shutdown();
  }

  static ObjectHeader* instanceOf(const char* name) {
    ClassDescriptor* cls = ClassRegistry::findByName(name, true);
    return cls == nullptr ? nullptr : Heap::newObjectOrNull(cls);
  }
  template <typename T>
  static T& field(ObjectHeader* object, int offset) {
    // Offsets count bytes from the start of the object. T must match the field's real type, since
    // nothing here checks it.
    return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
  }
  // A Command as its constructor and the look-and-feel leave it; null
  // texts stay null.
  static ObjectHeader* newCommand(const char* label, const char* longLabel, int32_t type, int32_t priority, int32_t id) {
    ObjectHeader* c = instanceOf("javax.microedition.lcdui.Command");
    ObjectHeader* peer = instanceOf("java.lang.Integer");
    field<int32_t>(peer, romlayout::Integer::field_value) = id;
    // A null pointer stays a null reference while "" becomes an empty Java string, so the tests
    // can tell the two inputs apart.
    auto text = [](const char* s) { return s ? reinterpret_cast<ObjectHeader*>(JavaString::fromAsciiOrNull(s)) : nullptr; };
    field<ObjectHeader*>(c, command::field_label) = text(label);
    field<ObjectHeader*>(c, command::field_longLabel) = text(longLabel);
    field<int32_t>(c, command::field_commandType) = type;
    field<int32_t>(c, command::field_priority) = priority;
    // The id is not a field of the Command itself: it sits in an Integer that the data field
    // points to.
    field<ObjectHeader*>(c, command::field_data) = peer;
    return c;
  }
};

TEST_F(FormCommandRecord, FieldsAreCopiedAndNullTextsBecomeEmpty) {
  struct Case {
    const char* label;
    const char* longLabel;
    int32_t type, priority, id;
  };
  const Case cases[] = {{"Back", "Go back", 2, 1, 113}, {"Exit", nullptr, 7, -5, 114}, {"", "", 8, 0x7fffffff, 400}};
  for (const Case& c : cases) {
    CommandRecord r = commandRecordOf(newCommand(c.label, c.longLabel, c.type, c.priority, c.id));
    // Widening char by char is enough because the labels are ASCII.
    std::u16string label(c.label, c.label + strlen(c.label));
    std::u16string longLabel = c.longLabel ? std::u16string(c.longLabel, c.longLabel + strlen(c.longLabel)) : u"";
    EXPECT_EQ(r.label, label);
    EXPECT_EQ(r.longLabel, longLabel);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.priority, c.priority);
    EXPECT_EQ(r.id, c.id);
  }
  ObjectHeader* noPeer = newCommand("Ok", nullptr, 4, 1, 0);
  // With no Integer to read from, the record's id must be 0.
  field<ObjectHeader*>(noPeer, command::field_data) = nullptr;
  EXPECT_EQ(commandRecordOf(noPeer).id, 0);
}

TEST_F(FormCommandRecord, TheImplicitCommandsAreKnownByIdentityAndShowFixedLabels) {
  ObjectHeader* select = newCommand("", nullptr, 1, 0, 113);
  ObjectHeader* dismiss = newCommand("", nullptr, 4, 0, 114);
  // Same texts, type and priority as select, so a match on those values would wrongly give it the
  // fixed label.
  ObjectHeader* lookAlike = newCommand("", nullptr, 1, 0, 115);
  ImplicitCommands implicit{select, dismiss};
  overrideImplicitCommandsForTests(&implicit);
  EXPECT_EQ(commandRecordOf(select).label, selectCommandLabel());
  EXPECT_EQ(commandRecordOf(select).longLabel, selectCommandLabel());
  // Only the texts are replaced; the id still comes from the object.
  EXPECT_EQ(commandRecordOf(select).id, 113);
  EXPECT_EQ(commandRecordOf(dismiss).label, dismissCommandLabel());
  EXPECT_EQ(commandRecordOf(dismiss).longLabel, dismissCommandLabel());
  EXPECT_EQ(commandRecordOf(lookAlike).label, u"");
  // The checks above compare against these functions themselves, so the actual wording is pinned
  // here.
  EXPECT_EQ(selectCommandLabel(), u"Select");
  EXPECT_EQ(dismissCommandLabel(), u"Done");
}

}  // namespace
}  // namespace vylo::form
