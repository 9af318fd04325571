// The file store of contacts, events and tasks: item files, ids and crash safety.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "host_home.h"
#include "platform/pim_store.h"

using vylo::platform::PimProperties;
using vylo::platform::PimStore;

namespace {

// A directory that can't be opened gives an empty list. Names come in readdir's order, which is
// unspecified, so callers count them, sort them into a set or look at them one by one.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  DIR* handle = opendir(dir.c_str());
  if (handle == nullptr) return names;
  while (dirent* entry = readdir(handle)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(handle);
  return names;
}

// Replaces a file directly, past the store's own way of writing, to plant damage. The stream is a
// temporary, so the text is flushed and the file closed when the call returns.
void writeRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(PimItemFile, ValuesSurviveEscapingAndDamagedTextIsRefused) {
  PimProperties item;
  // The value ends in a real backslash followed by "n". Encoding doubles the backslash, so
  // decoding gives those two characters back and not a line feed.
  item.set("Body", "line one\r\nEND:VCARD\\x\\n");
  item.set("LastName", "Smith;Jones \xC3\xA9");
  item.setNumber("Start", -62135596800000LL);
  // Setting an empty value stores nothing: the name is missing from the encoded text, and has()
  // denies it after decoding.
  item.set("Unset", "");
  EXPECT_EQ(item.encode(), "Body=line one\\r\\nEND:VCARD\\\\x\\\\n\nLastName=Smith;Jones \xC3\xA9\nStart=-62135596800000\n");
  PimProperties back;
  ASSERT_TRUE(back.decode(item.encode()));
  EXPECT_EQ(back, item);
  EXPECT_EQ(back.getNumber("Start"), -62135596800000LL);
  EXPECT_FALSE(back.has("Unset"));

  // In order: no final line feed, no equals sign, a hyphen in the name, an unknown escape, a
  // backslash with nothing after it, an empty value, an empty name, a name given twice and a raw
  // carriage return.
  const char* damaged[] = {"Body=cut short", "no equals\n", "Bad-Name=x\n", "Body=\\q\n",    "Body=a\\\n",
                           "Body=\n",        "=x\n",         "A=1\nA=2\n",   "Body=a\rb\n"};
  for (const char* text : damaged) EXPECT_FALSE(back.decode(text)) << text;
  // Empty text is a valid item without properties, not a damaged one.
  EXPECT_TRUE(back.decode(""));
}

TEST(PimStore, IdsGrowAcrossListsAndRemovalsAndItemAfterSkipsGaps) {
  vylo::testing::ScratchHome home;
  PimStore store;
  ASSERT_TRUE(store.open(PimStore::defaultRoot()));
  EXPECT_EQ(store.root(), home.path() + "/pim");
  PimProperties item;
  item.set("Subject", "x");
  std::vector<uint32_t> ids;
  for (int i = 0; i < 20; i++) {
    uint32_t id = store.allocateId();
    // Contacts receive ids 1 to 18 and tasks 19 and 20, so the checks below can tell a list's own
    // ids from the shared sequence.
    ASSERT_TRUE(store.write(i < 18 ? PimStore::kContacts : PimStore::kTasks, id, item));
    ids.push_back(id);
  }
  EXPECT_EQ(ids.front(), 1u);
  EXPECT_EQ(ids[17], 18u);
  // 0x10 is 16, one of the contacts written above.
  EXPECT_TRUE(store.exists(PimStore::kContacts, 0x10));
  EXPECT_EQ(filesIn(store.root() + "/Contacts").size(), 18u);
  for (uint32_t id : {2u, 3u, 15u, 18u}) ASSERT_TRUE(store.remove(PimStore::kContacts, id));
  EXPECT_FALSE(store.remove(PimStore::kContacts, 2));

  // The removed ids are never given out again, also by a store opened afresh.
  PimStore reopened;
  ASSERT_TRUE(reopened.open(store.root()));
  EXPECT_EQ(reopened.allocateId(), 21u);

  // The contacts left are 1, 4 to 14, 16 and 17. After 1 the next is therefore 4, and the id asked
  // about need not exist itself. After 17 the answer is 0, meaning no more, because 18 is removed
  // and 19 and 20 are tasks. The largest id must not wrap round to the first item.
  struct Case {
    uint32_t after, expected;
  } cases[] = {{0, 1}, {1, 4}, {2, 4}, {14, 16}, {15, 16}, {17, 0}, {18, 0}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    PimProperties found;
    EXPECT_EQ(reopened.itemAfter(PimStore::kContacts, c.after, found), c.expected) << c.after;
  }
  EXPECT_EQ(reopened.itemAfter(PimStore::kEvents, 0, item), 0u);
}

TEST(PimStore, DamagedFilesAreSkippedAndKeptAndLeftoversRemovedAtOpen) {
  vylo::testing::ScratchHome home;
  PimStore store;
  ASSERT_TRUE(store.open(PimStore::defaultRoot()));
  PimProperties item;
  item.set("FileAs", "Whole");
  for (int i = 0; i < 3; i++) ASSERT_TRUE(store.write(PimStore::kContacts, store.allocateId(), item));
  std::string dir = store.root() + "/Contacts";
  // Item 2 loses its final line feed and can't be decoded. The two files after it are a leftover
  // temporary file, which opening removes, and a foreign file, which it leaves alone.
  writeRaw(dir + "/2", "FileAs=cut sh");
  writeRaw(dir + "/.tmp-77-4", "FileAs=half");
  writeRaw(dir + "/notes.txt", "not an item");

  PimStore reopened;
  ASSERT_TRUE(reopened.open(store.root()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(reopened.ids(PimStore::kContacts), (std::vector<uint32_t>{1, 3}));
  PimProperties found;
  EXPECT_EQ(reopened.itemAfter(PimStore::kContacts, 1, found), 3u);
  EXPECT_EQ(found, item);
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("unreadable item file " + dir + "/2"), std::string::npos) << report;
  // A set makes the comparison independent of the directory's order.
  std::set<std::string> left;
  for (const std::string& name : filesIn(dir)) left.insert(name);
  // The damaged item 2 is skipped by ids() and itemAfter() but its file stays on disk.
  EXPECT_EQ(left, (std::set<std::string>{"1", "2", "3", "notes.txt"}));
  EXPECT_EQ(reopened.allocateId(), 4u);
}

TEST(PimStore, ADamagedCounterRefusesNewIds) {
  vylo::testing::ScratchHome home;
  PimStore store;
  ASSERT_TRUE(store.open(PimStore::defaultRoot()));
  writeRaw(store.root() + "/next-id", "12x\n");
  testing::internal::CaptureStderr();
  // 0 is the failure answer of allocateId and never an item's id. The leading "12" is not accepted
  // as a counter, since a wrong start could give out ids already in use.
  EXPECT_EQ(store.allocateId(), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Crash safety: a child process creates, rewrites and removes items and
// reports each step over a pipe ("N id" before a new item's write, "U id v"
// before a rewrite, "R id" before a removal, "A" once the step is durable);
// it is killed by SIGKILL at a random moment after its first "A". The
// reopened store must hold every acknowledged step whole, the step in
// flight either whole or not at all, no temporary file and no id given out
// twice.

namespace {

// The content depends only on id and version, so the checker can rebuild what a whole file must
// hold. Id 705 at version 27 has a body of 305 letters "b" and a Birthday of 705027. The letter
// changes with each version, so a mixture of two versions doesn't compare equal.
PimProperties crashItem(uint32_t id, int version) {
  PimProperties item;
  item.set("FileAs", "item " + std::to_string(id) + " version " + std::to_string(version));
  item.set("Body", std::string(300 + id % 700, static_cast<char>('a' + version % 26)));
  item.setNumber("Birthday", 1000LL * id + version);
  return item;
}

// Runs in the forked child until it is killed, on its own copy of the items. Failures leave
// through _exit, which skips the exit handlers and stdio buffers inherited from the test process;
// each has its own code, which the parent prints.
[[noreturn]] void runCrashChild(const std::string& root, std::map<uint32_t, int> items, int out, unsigned seed) {
  PimStore store;
  if (!store.open(root)) _exit(2);
  std::mt19937 random(seed);
  auto say = [out](const std::string& line) {
    std::string text = line + "\n";
    // Each line goes out in one unbuffered write, short enough for a pipe to take it whole, so
    // SIGKILL loses no line that was already reported.
    if (write(out, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
  };
  say("S");
  for (;;) {
    // Out of ten draws, 0 to 4 create, 5 to 7 rewrite and 8 or 9 remove. With no items left, the
    // step is always a creation.
    unsigned choice = random() % 10;
    if (items.empty() || choice < 5) {
      uint32_t id = store.allocateId();
      if (id == 0) _exit(4);
      // The id is reported before the write, so the parent knows which item may be in flight. A
      // kill between allocateId and this line leaves an unreported gap, which the parent accepts
      // because it only asks that ids grow.
      say("N " + std::to_string(id));
      if (!store.write(PimStore::kContacts, id, crashItem(id, 0))) _exit(5);
      items[id] = 0;
    } else {
      auto it = items.begin();
      std::advance(it, random() % items.size());
      uint32_t id = it->first;
      if (choice < 8) {
        int version = it->second + 1;
        say("U " + std::to_string(id) + " " + std::to_string(version));
        if (!store.write(PimStore::kContacts, id, crashItem(id, version))) _exit(6);
        it->second = version;
      } else {
        say("R " + std::to_string(id));
        if (!store.remove(PimStore::kContacts, id)) _exit(7);
        items.erase(it);
      }
    }
    say("A");
  }
}

struct CrashModel {
  std::map<uint32_t, int> items;  // id -> version, as acknowledged
  // Ids stay here after their items are removed and from round to round; otherwise a reused id
  // would go unnoticed.
  std::set<uint32_t> usedIds;
};

// Applies the child's report; the unacknowledged last step is returned in pending.
std::string applyReport(CrashModel& model, const std::string& report, std::string& pending) {
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line == "A") {
      std::istringstream step(pending);
      char kind;
      uint32_t id;
      // "N" and "R" lines carry no version, so the last read leaves this 0 untouched, and 0 is the
      // version a new item is written with.
      int version = 0;
      step >> kind >> id >> version;
      if (kind == 'R') {
        model.items.erase(id);
      } else {
        model.items[id] = version;
      }
      pending.clear();
      continue;
    }
    if (!pending.empty()) return "a step without its acknowledgement: " + pending;
    pending = line;
    if (line[0] == 'N') {
      uint32_t id = static_cast<uint32_t>(std::stoul(line.substr(2)));
      // The set is ordered, so its last element is the largest id ever reported, and a new one
      // must exceed it.
      if (!model.usedIds.empty() && id <= *model.usedIds.rbegin()) return "id given out again: " + line;
      model.usedIds.insert(id);
    }
  }
  return "";
}

// "" when the store agrees with the model; then the step in flight is settled as found.
std::string checkStore(CrashModel& model, const std::string& root, const std::string& pending) {
  // Opening comes first because it is what clears leftover temporary files; the scan below checks
  // that it did.
  PimStore store;
  if (!store.open(root)) return "store does not open";
  for (const std::string& dir : {root, root + "/Contacts"}) {
    for (const std::string& name : filesIn(dir)) {
      if (name.compare(0, 5, ".tmp-") == 0) return "temporary file left: " + name;
    }
  }
  // With no step in flight, the blank and 0 match no kind and no item, so the exceptions below
  // don't apply.
  char kind = pending.empty() ? ' ' : pending[0];
  uint32_t pendingId = pending.empty() ? 0 : static_cast<uint32_t>(std::stoul(pending.substr(2)));
  for (const std::string& name : filesIn(root + "/Contacts")) {
    // File names are hexadecimal, while the child reports ids in decimal.
    uint32_t id = static_cast<uint32_t>(std::stoul(name, nullptr, 16));
    if (model.items.count(id) == 0 && !(kind == 'N' && id == pendingId) && !(kind == 'R' && id == pendingId)) {
      return "unexpected item " + name;
    }
  }
  for (auto it = model.items.begin(); it != model.items.end();) {
    uint32_t id = it->first;
    PimProperties found;
    bool present = store.read(PimStore::kContacts, id, found);
    // A removal in flight may have finished, and then the item leaves the model. If the file is
    // still there, it must pass the check below at its old version.
    if (id == pendingId && kind == 'R' && !present) {
      it = model.items.erase(it);
      continue;
    }
    if (!present) return "acknowledged item missing: " + std::to_string(id);
    if (found == crashItem(id, it->second)) {
      ++it;
      continue;
    }
    // A rewrite in flight may leave the old version, accepted above, or the complete new one. The
    // model takes over what is on disk, because the next child starts from it.
    int newer = it->second + 1;
    if (id == pendingId && kind == 'U' && found == crashItem(id, newer)) {
      it->second = newer;
      ++it;
      continue;
    }
    return "item " + std::to_string(id) + " is not whole";
  }
  PimProperties found;
  // A new item in flight may be missing altogether, but if its file exists it must be whole.
  if (kind == 'N' && store.read(PimStore::kContacts, pendingId, found)) {
    if (!(found == crashItem(pendingId, 0))) return "new item is not whole";
    model.items[pendingId] = 0;
  }
  return "";
}

}  // namespace

TEST(PimStoreCrash, EveryAcknowledgedStepSurvivesSigkill) {
  vylo::testing::ScratchHome home;
  const char* wanted = std::getenv("VYLO_PIM_CRASH_ROUNDS");
  int rounds = wanted != nullptr ? std::atoi(wanted) : 50;  // tools/pim_crash.sh runs a campaign of more
  std::string root = PimStore::defaultRoot();
  // The model and the store both live through all rounds, so each child works on what the earlier
  // kills left behind.
  CrashModel model;
  std::mt19937 random(66);
  for (int round = 0; round < rounds; round++) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      // The seed is drawn from the child's copy of the generator and leaves the parent's sequence
      // unmoved. The call doesn't return, so the child never runs the parent's code below.
      runCrashChild(root, model.items, pipeEnds[1], random());
    }
    // While the parent held this end open, the draining loop below would never see the end of the
    // pipe.
    close(pipeEnds[1]);
    // The kill comes at a random moment after the writer's first
    // acknowledged step: a round killed before it would test nothing.
    std::string report;
    char buffer[4096];
    while (report.find("\nA\n") == std::string::npos) {
      ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
      ASSERT_GT(n, 0) << "round " << round << ": the writer ended before its first acknowledgement";
      report.append(buffer, n);
    }
    usleep(random() % 60000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that ended by itself has met a failing store call or pipe write, and its exit code
    // tells which.
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer failed with " << WEXITSTATUS(status);
    // Lines written between the last read and the kill are still in the pipe. Without them,
    // acknowledged steps would be missing from the model.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    // The start line is no step.
    ASSERT_EQ(report.compare(0, 2, "S\n"), 0) << "round " << round;
    report.erase(0, 2);
    close(pipeEnds[0]);
    std::string pending;
    std::string problem = applyReport(model, report, pending);
    if (problem.empty()) problem = checkStore(model, root, pending);
    ASSERT_EQ(problem, "") << "round " << round;
  }
}
