/*
 * Tests the table of file roots, the storage cards that feed it and the watcher that reports cards
 * coming and going. CardHome writes a registry naming the cards and makes real folders for them; a
 * scan or a listing then turns those folders into table rows. The table is shared by the whole
 * process and guarded by one mutex, so tests clear it and read it under that lock. The last tests
 * pair each listing with a release while another thread sends drive notifications.
 */
#include "native/file/file_roots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/host_properties.h"
#include "platform/home_dir.h"
#include "platform/root_table.h"
#include "platform/storage_cards.h"
#include "tests/unit/host_home.h"
#include "tests/unit/kernel_fixture.h"

namespace {

using vylo::platform::RootTable;
using vylo::platform::StorageCardWatcher;

// The occupied slots as "slot:name->path".
std::vector<std::string> tableRows() {
  // The rows are copied while the lock is held, so the caller can compare them after it is
  // released. The slot number is part of each row because removed roots leave gaps.
  std::lock_guard<std::mutex> guard(RootTable::lock());
  std::vector<std::string> rows;
  for (int32_t slot = 0; slot < RootTable::kSlots; slot++) {
    if (RootTable::name(slot) != nullptr) {
      rows.push_back(std::to_string(slot) + ":" + RootTable::name(slot) + "->" + RootTable::path(slot));
    }
  }
  return rows;
}

void clearTable() {
  std::lock_guard<std::mutex> guard(RootTable::lock());
  RootTable::clear();
}

// A home whose registry lists the cards, with the given folders made in its file root.
struct CardHome {
  // The home member is built before this body runs, so its path is ready. The stream is a
  // temporary, closed at the end of its statement, so the registry is complete on disk before
  // anyone reads it.
  CardHome(const std::string& folders, const std::vector<std::string>& made) {
    std::ofstream(home.path() + "/registry")
        << "[" << vylo::platform::kStorageCardsKey << "]\nFolders=" << folders << "\n";
    for (const std::string& name : made) make(name);
  }
  std::string path(const std::string& name) const { return vylo::platform::fileRootDirectory() + "/" + name; }
  void make(const std::string& name) const { EXPECT_EQ(mkdir(path(name).c_str(), 0700), 0) << name; }
  void remove(const std::string& name) const { EXPECT_EQ(rmdir(path(name).c_str()), 0) << name; }
  vylo::testing::ScratchHome home;
};

TEST(RootTable, ReplacesByNameFillsTheFirstEmptySlotAndStopsAtTen) {
  clearTable();
  // The mutex is not recursive: adding and removing run with it already held and must not take it
  // themselves. clearTable takes it too, so it is called before this line.
  std::lock_guard<std::mutex> guard(RootTable::lock());
  OPL_file_addRoot("A", "a");
  OPL_file_addRoot("A/", "b/");  // stored names end in "/": this one matches
  OPL_file_addRoot(nullptr, "x");
  OPL_file_addRoot("x", nullptr);
  // "A/" holds slot 0, so R1 to R9 fill slots 1 to 9 and R10 finds no room.
  for (int i = 1; i <= 10; i++) OPL_file_addRoot(("R" + std::to_string(i)).c_str(), "r");
  EXPECT_EQ(RootTable::count(), 10);
  EXPECT_STREQ(RootTable::path(0), "b/");
  EXPECT_STREQ(RootTable::name(9), "R9/");  // R10 was the 11th
  OPL_file_removeRoot("b");                 // paths compare as stored
  OPL_file_removeRoot("b/");
  // R1 to R9 share this path, but only slot 1 is emptied. With slot 0 emptied before it, 8 of the
  // 10 are left.
  OPL_file_removeRoot("r/");  // the first of them only
  EXPECT_EQ(RootTable::count(), 8);
  OPL_file_addRoot("New", "/n");
  EXPECT_STREQ(RootTable::name(0), "New/");
  EXPECT_STREQ(RootTable::path(0), "/n/");
  EXPECT_EQ(RootTable::name(1), nullptr);
  RootTable::clear();
  EXPECT_EQ(RootTable::count(), 0);
}

TEST(StorageCards, ListsKeepUsableNamesOnce) {
  using List = std::vector<std::string>;
  EXPECT_EQ(vylo::platform::parseStorageCardList("Storage Card;SD2"), (List{"Storage Card", "SD2"}));
  EXPECT_EQ(vylo::platform::parseStorageCardList(";;SD2;SD2;"), (List{"SD2"}));
  // Names that hold a separator or consist of dots are dropped, while spaces around a name are
  // part of it.
  EXPECT_EQ(vylo::platform::parseStorageCardList("../up;a/b;a\\b;.;..; x "), (List{" x "}));
  EXPECT_EQ(vylo::platform::parseStorageCardList(""), List{});
}

// The scan: present listed cards in list order, then "/" for File.localroots
// (an empty value means none), while there is room.
TEST(FileRoots, ScanTakesPresentCardsThenTheLocalRoot) {
  struct Case {
    const char* folders;
    std::vector<std::string> made;
    const char* localRoots;  // null: the built-in default
    std::vector<std::string> rows;
  };
  // Ten present cards fill the whole table, so the local root of the last case gets no slot.
  std::vector<std::string> ten, tenRows;
  std::string tenFolders;
  for (int i = 0; i < 10; i++) {
    ten.push_back("C" + std::to_string(i));
    tenFolders += ten.back() + ";";
    tenRows.push_back(std::to_string(i) + ":C" + std::to_string(i) + "/->C" + std::to_string(i) + "/");
  }
  const Case cases[] = {
      {"Storage Card;Absent;SD2",
       {"SD2", "Storage Card", "Unlisted"},
       nullptr,
       {"0:Storage Card/->Storage Card/", "1:SD2/->SD2/", "2:/->/"}},
      {"", {}, "/data", {"0:/->/data/"}},
      {"SD2", {"SD2"}, "\\Storage\\data/", {"0:SD2/->SD2/", "1:/->\\Storage\\data/"}},
      {"SD2", {"SD2"}, "", {"0:SD2/->SD2/"}},
      {tenFolders.c_str(), ten, "/data", tenRows},
  };
  for (const Case& c : cases) {
    CardHome cards(c.folders, c.made);
    vylo::host::clearPropertiesForTests();
    // A null leaves the property unset, which is not the same as setting it to the empty string:
    // the first case expects "/" and the fourth no local root.
    if (c.localRoots != nullptr) OPL_os_setProperty("File.localroots", c.localRoots);
    clearTable();
    OPL_file_scanRoots();
    EXPECT_EQ(tableRows(), c.rows) << c.folders << " / " << (c.localRoots ? c.localRoots : "default");
  }
  vylo::host::clearPropertiesForTests();
  clearTable();
}

// hear takes no context argument, so what it collects lives at namespace scope. The mutex guards
// the list between the watcher's reports and the waiting test.
std::mutex heardLock;
std::condition_variable heardChanged;
std::vector<std::string> heard;

void hear(int32_t change, const char* folder) {
  std::lock_guard<std::mutex> guard(heardLock);
  heard.push_back((change == vylo::platform::kDriveAdded ? "+" : "-") + std::string(folder));
  heardChanged.notify_all();
}

// Returns as soon as n reports are in, or after ten seconds with whatever has come. A timeout
// therefore shows up as a mismatch in the caller, not as a hang.
std::vector<std::string> awaitHeard(size_t n) {
  std::unique_lock<std::mutex> guard(heardLock);
  heardChanged.wait_for(guard, std::chrono::seconds(10), [n] { return heard.size() >= n; });
  return heard;
}

TEST(StorageCards, TheWatcherReportsListedCardsThatComeAndGo) {
  CardHome cards("A;B", {"A"});
  heard.clear();
  // Card A is already there at the start and is not reported; only changes after this point are.
  ASSERT_TRUE(StorageCardWatcher::start(hear));
  cards.make("Unlisted");
  cards.make("B");
  // Waiting after each change fixes the order of the reports and keeps two changes from being seen
  // as one.
  awaitHeard(1);
  cards.remove("A");
  std::ofstream(cards.path("A")) << "a file is no card";
  awaitHeard(2);
  cards.remove("B");
  EXPECT_EQ(awaitHeard(3), (std::vector<std::string>{"+B", "-A", "-B"}));
  StorageCardWatcher::stop();
  EXPECT_FALSE(StorageCardWatcher::running());
  cards.make("B");
  // Leaves time for a stray report after the stop. The wait that follows returns at once, as three
  // reports are already in.
  usleep(100000);
  EXPECT_EQ(awaitHeard(3).size(), 3u);
}

TEST(StorageCards, NoWatcherWithoutListedCards) {
  CardHome cards("", {});
  EXPECT_FALSE(StorageCardWatcher::start(hear));
  EXPECT_FALSE(StorageCardWatcher::running());
}

class FileRootsRace : public vylo::testing::KernelTest {};

TEST_F(FileRootsRace, AnEmptyTableLeavesTheHolderAndABadHolderIsRefused) {
  CardHome cards("", {});
  vylo::host::clearPropertiesForTests();
  OPL_os_setProperty("File.localroots", "");
  vylo::ArrayObject* holder = nullptr;
  vylo::ArrayObject* shortHolder = nullptr;
  EXPECT_EQ(catching([&] {
              holder = vylo::Heap::newArrayOrNull(2, vylo::KnownClass::ObjectArray);
              shortHolder = vylo::Heap::newArrayOrNull(1, vylo::KnownClass::ObjectArray);
              EXPECT_EQ(OPL_file_listRoots(nullptr, nullptr), -1);
              // The holder needs two elements; a null or shorter one is refused with -1 and
              // without an exception.
              EXPECT_EQ(OPL_file_listRoots(shortHolder, nullptr), -1);
              EXPECT_EQ(OPL_file_listRoots(holder, nullptr), 0);
            }),
            nullptr);
  EXPECT_EQ(vylo::arrayData<vylo::ObjectHeader*>(holder)[0], nullptr);
  EXPECT_EQ(vylo::arrayData<vylo::ObjectHeader*>(holder)[1], nullptr);
  // Releases the one listing that succeeded; the two refused ones get no release.
  EXPECT_EQ(OPL_file_releaseRoots(), 0);
  vylo::host::clearPropertiesForTests();
}

// Drive notifications from another thread while the roots are listed and
// released over and over: the table's lock must outlive every use.
TEST_F(FileRootsRace, NotificationsDuringListingAndReleaseCycles) {
  CardHome cards("Card;Hot", {"Card"});
  std::atomic<bool> done{false};
  std::thread ui([&] {
    for (int i = 0; !done.load(); i++) {
      vylo::native::notifyDriveChange(i & 1, "Hot");
      if ((i & 63) == 0) std::this_thread::yield();
    }
  });
  int32_t failures = 0;
  for (int cycle = 0; cycle < 150; cycle++) {
    // One to three listings are open at once before as many releases, so the table is also tested
    // while several uses overlap.
    int uses = 1 + cycle % 3;
    vylo::ObjectHeader* thrown = catching([&] {
      for (int u = 0; u < uses; u++) {
        vylo::ArrayObject* holder = vylo::Heap::newArrayOrNull(2, vylo::KnownClass::ObjectArray);
        failures += OPL_file_listRoots(holder, nullptr) != 0;
      }
    });
    EXPECT_EQ(thrown, nullptr);
    // Every seventh cycle changes the folder while the roots are listed: made at cycle 0, removed
    // at 7, made again at 14. The strict alternation matters because making an existing folder
    // fails.
    if (cycle % 7 == 0) (cycle / 7 % 2 == 0 ? cards.make("Hot") : cards.remove("Hot"));
    for (int u = 0; u < uses; u++) failures += OPL_file_releaseRoots() != 0;
  }
  // The notifying thread is stopped and joined before the checks, so it cannot change the table
  // while they run.
  done = true;
  ui.join();
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(tableRows().empty());
  EXPECT_FALSE(StorageCardWatcher::running());
  vylo::native::notifyDriveChange(0, "After");  // no ring: nothing changes
  EXPECT_TRUE(tableRows().empty());
}

}  // namespace
