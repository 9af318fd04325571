/*
 * Checks the order sortCommands gives to small hand-written lists and to longer generated ones.
 * Each record carries an id from its place in the unsorted list, so the ids read back after the
 * sort show where every record went. Lists of up to sixteen records must also keep equal records
 * in order, while for longer ones only the sequence of keys and the set of ids are compared.
 */
#include "native/form/command_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vylo::form {
namespace {

constexpr int32_t SCREEN = 1, BACK = 2, CANCEL = 3, OK = 4, HELP = 5, STOP = 6, EXIT = 7, ITEM = 8;

// A record per (type, priority); ids count from 113 in list order.
CommandList records(std::initializer_list<std::pair<int32_t, int32_t>> typeAndPriority) {
  CommandList list;
  int32_t id = 113;
  for (auto [type, priority] : typeAndPriority) list.push_back(CommandRecord{u"c", u"", type, priority, id++});
  return list;
}

std::vector<int32_t> ids(const CommandList& list) {
  std::vector<int32_t> out;
  for (const CommandRecord& r : list) out.push_back(r.id);
  return out;
}

struct OrderCase {
  const char* name;
  CommandList list;
  std::vector<int32_t> sortedIds;
};

TEST(FormCommandOrder, TypesRankThenPrioritiesAscending) {
  // Type rank decides before priority: in the first case OK with priority 2 (id 113) still
  // precedes SCREEN and BACK with priority 1 (ids 115 and 114).
  const OrderCase cases[] = {
      {"OK(2) BACK(1) SCREEN(1)", records({{OK, 2}, {BACK, 1}, {SCREEN, 1}}), {113, 115, 114}},
      {"BACK OK", records({{BACK, 1}, {OK, 1}}), {114, 113}},
      {"every type, reversed rank",
       records({{0, 0}, {EXIT, 0}, {HELP, 0}, {STOP, 0}, {BACK, 0}, {CANCEL, 0}, {ITEM, 0}, {SCREEN, 0}, {OK, 0}}),
       {121, 120, 119, 118, 117, 116, 115, 114, 113}},
      {"types outside 0..8 go last", records({{99, 0}, {-1, 0}, {EXIT, 5}}), {115, 113, 114}},
      {"priorities compare signed", records({{SCREEN, 5}, {SCREEN, -3}, {SCREEN, 0x7fffffff}, {SCREEN, INT32_MIN}}),
       {116, 114, 113, 115}},
      {"equal records keep list order", records({{SCREEN, 1}, {OK, 1}, {SCREEN, 1}, {OK, 1}, {SCREEN, 1}}),
       {114, 116, 113, 115, 117}},
  };
  for (const OrderCase& c : cases) {
    // The cases are const and sortCommands works in place, so it gets a copy.
    CommandList list = c.list;
    sortCommands(list);
    EXPECT_EQ(ids(list), c.sortedIds) << c.name;
  }
}

TEST(FormCommandOrder, SixteenEqualRecordsStayInOrderAndLongerListsSortByKey) {
  CommandList sixteen;
  // Priorities alternate 0 and 1, so the ids should end up as 113, 115 to 127, then 114, 116 to
  // 128. The step from 127 to 114 crosses priorities, which is why the check below compares ids
  // only between neighbours of equal priority.
  for (int32_t i = 0; i < 16; i++) sixteen.push_back(CommandRecord{u"", u"", SCREEN, i % 2, 113 + i});
  sortCommands(sixteen);
  for (size_t i = 1; i < sixteen.size(); i++) {
    if (sixteen[i].priority == sixteen[i - 1].priority) {
      EXPECT_LT(sixteen[i - 1].id, sixteen[i].id) << i;
    }
  }

  // Longer lists: shapes that break careless partitions, compared by key
  // with the standard library's sort.
  std::mt19937 random(35);
  std::vector<CommandList> lists;
  for (size_t n : {17u, 40u, 300u}) {
    CommandList shuffled, ascending, descending, equal;
    for (size_t i = 0; i < n; i++) {
      // The fixed seed repeats the same lists on each run. Types 0..8 and priorities -3..3 give 63
      // possible keys, so 300 records must contain duplicates.
      shuffled.push_back(CommandRecord{u"", u"", static_cast<int32_t>(random() % 9),
                                       static_cast<int32_t>(random() % 7) - 3, static_cast<int32_t>(i)});
      ascending.push_back(CommandRecord{u"", u"", SCREEN, static_cast<int32_t>(i), static_cast<int32_t>(i)});
      descending.push_back(CommandRecord{u"", u"", SCREEN, -static_cast<int32_t>(i), static_cast<int32_t>(i)});
      equal.push_back(CommandRecord{u"", u"", OK, 0, static_cast<int32_t>(i)});
    }
    lists.insert(lists.end(), {shuffled, ascending, descending, equal});
  }
  for (CommandList& list : lists) {
    CommandList expected = list;
    std::stable_sort(expected.begin(), expected.end(), commandBefore);
    sortCommands(list);
    ASSERT_EQ(list.size(), expected.size());
    std::vector<int32_t> got, want;
    for (size_t i = 0; i < list.size(); i++) {
      // Compared by key and not by id, because records with equal keys may come out in a different
      // order from stable_sort.
      EXPECT_EQ(commandTypeRank(list[i].type), commandTypeRank(expected[i].type)) << list.size() << " at " << i;
      EXPECT_EQ(list[i].priority, expected[i].priority) << list.size() << " at " << i;
      got.push_back(list[i].id);
      want.push_back(expected[i].id);
    }
    // Sorting both id lists removes position, so a lost or doubled record still shows up as a
    // difference.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);  // every record once
  }
}

}  // namespace
}  // namespace vylo::form
