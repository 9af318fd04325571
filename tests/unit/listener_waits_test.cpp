// Listener entries: callers sharing one platform operation by name and id.
#include <gtest/gtest.h>

#include <vector>

#include "vm/listener_waits.h"

namespace vylo {
namespace {

std::vector<AsyncCallRecord*> completed;
void noteCompletion(AsyncCallRecord* r) { completed.push_back(r); }

class ListenerWaitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    completed.clear();
    for (AsyncCallRecord& r : records) r.words[async_word::kCompletion] = reinterpret_cast<uint32_t>(&noteCompletion);
  }
  void TearDown() override {
    AsyncCalls::setCurrent(nullptr);
    while (head != nullptr) Vylo_wakeListeners(&head, head->value, head->id);
  }
  int32_t add(int record, const std::u16string& name, int32_t id) {
    AsyncCalls::setCurrent(&records[record]);
    return Vylo_addListenerWait(&head, reinterpret_cast<const uint16_t*>(name.data()), static_cast<int32_t>(name.size()), id);
  }
  void setValue(const std::u16string& name, int32_t value) {
    Vylo_setListenerValue(&head, reinterpret_cast<const uint16_t*>(name.data()), static_cast<int32_t>(name.size()), value);
  }

  AsyncCallRecord records[30]{};
  ListenerEntry* head = nullptr;
};

TEST_F(ListenerWaitsTest, TheFirstCallerCreatesLaterOnesJoin) {
  struct Step {
    int record;
    std::u16string name;
    int32_t id;
    int32_t result;
  } steps[] = {
      {0, u"inbox", 7, listener_result::kCreated},
      {0, u"inbox", 7, listener_result::kCreated},  // its owner asking again
      {1, u"inbox", 7, listener_result::kJoined},
      {2, u"inbox", 8, listener_result::kCreated},  // the id is part of the key
      {3, u"inbo", 7, listener_result::kCreated},   // so are length and characters
      {4, u"", 7, listener_result::kCreated},
      {5, u"", 7, listener_result::kJoined},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(add(s.record, s.name, s.id), s.result) << s.record;
  }
}

TEST_F(ListenerWaitsTest, AWakeCompletesTheJoinedWaitersOfTheMatchingEntryAndFreesIt) {
  add(0, u"inbox", 7);
  add(1, u"inbox", 7);
  add(2, u"inbox", 7);
  add(3, u"outbox", 7);
  add(4, u"outbox", 7);
  setValue(u"inbox", 42);
  Vylo_wakeListeners(&head, 42, 8);  // the id differs
  EXPECT_TRUE(completed.empty());
  Vylo_wakeListeners(&head, 42, 7);
  EXPECT_EQ(completed, (std::vector<AsyncCallRecord*>{&records[1], &records[2]})) << "not the owner";
  completed.clear();
  Vylo_wakeListeners(&head, 42, 7);
  EXPECT_TRUE(completed.empty()) << "the entry is gone";
  EXPECT_EQ(add(5, u"inbox", 7), listener_result::kCreated);
  Vylo_wakeListeners(&head, 0, 7);  // the newest entry with value 0: inbox, at the front
  EXPECT_TRUE(completed.empty());
  Vylo_wakeListeners(&head, 0, 7);
  EXPECT_EQ(completed, (std::vector<AsyncCallRecord*>{&records[4]}));
}

TEST_F(ListenerWaitsTest, ASetValueGoesToTheFirstEntryOfThatNameWhateverItsId) {
  add(0, u"inbox", 7);
  add(1, u"inbox", 8);  // the front of the list
  add(2, u"inbox", 8);
  setValue(u"inbox", 5);
  Vylo_wakeListeners(&head, 5, 7);
  EXPECT_TRUE(completed.empty());
  Vylo_wakeListeners(&head, 5, 8);
  EXPECT_EQ(completed, (std::vector<AsyncCallRecord*>{&records[2]}));
}

TEST_F(ListenerWaitsTest, TheWaitersGrowPastTheFirstTen) {
  for (int i = 0; i < 30; i++) EXPECT_EQ(add(i, u"x", 1), i == 0 ? listener_result::kCreated : listener_result::kJoined);
  EXPECT_EQ(head->capacity, 30);
  Vylo_wakeListeners(&head, 0, 1);
  ASSERT_EQ(completed.size(), 29u);
  for (int i = 1; i < 30; i++) EXPECT_EQ(completed[i - 1], &records[i]);
}

}  // namespace
}  // namespace vylo
