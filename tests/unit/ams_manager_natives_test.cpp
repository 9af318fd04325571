// The manager's natives: its soft-key table reaching the form window's
// placement table, and the browser command starting $VYLO_BROWSER.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "native/form/softkey_placement.h"
#include "tests/unit/host_home.h"
#include "layout/object_layout.h"

extern "C" {
void vylo_native_Manager_setSoftkeyLayout(int32_t size, int32_t count1, int32_t count2);
int32_t vylo_native_Manager_setSoftkeyEntry(int32_t index, vylo::StringObject* label, int32_t priority, int32_t kind,
                                            int32_t separator);
void vylo_native_Manager_openBrowser();
}

namespace vylo {
namespace {

// A Java String over chars of its own; what lies beyond its count is never read.
struct FakeString {
  std::u16string chars;
  StringObject object{};
  explicit FakeString(const std::u16string& text) : chars(text + u"BEYOND") {
    object.value = nullptr;
    object.offset = static_cast<int32_t>(reinterpret_cast<uintptr_t>(chars.data()));
    object.count = static_cast<int32_t>(text.size());
  }
};

// Children of this process that ended and were never reaped.
int zombieChildren() {
  int zombies = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  while (dirent* entry = readdir(proc)) {
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    long parent = 0;
    fields >> state >> parent;
    if (state == 'Z' && parent == getpid()) zombies++;
  }
  closedir(proc);
  return zombies;
}

class ManagerNatives : public ::testing::Test {
 protected:
  void SetUp() override { form::resetSoftkeyTableForTests(); }
  void TearDown() override { form::resetSoftkeyTableForTests(); }
};

TEST_F(ManagerNatives, TheTableReachesTheFormWindow) {
  vylo_native_Manager_setSoftkeyLayout(15, 7, 2);
  const form::SoftkeyTable& t = form::softkeyTable();
  EXPECT_EQ(t.size, 15);
  EXPECT_EQ(t.count1, 7);
  EXPECT_EQ(t.count2, 2);

  FakeString open(u"Open");
  EXPECT_EQ(vylo_native_Manager_setSoftkeyEntry(0, &open.object, 1, 1, 1), 1);
  EXPECT_EQ(t.entries[0].label, u"Open");
  EXPECT_EQ(t.entries[0].priority, 1);
  EXPECT_EQ(t.entries[0].menuKind, form::kSubmenuA);
  EXPECT_EQ(t.entries[0].separatorAfter, 1);
  // The same first label again: the window holds this table already.
  FakeString again(u"Open");
  EXPECT_EQ(vylo_native_Manager_setSoftkeyEntry(0, &again.object, 1, 1, 1), 0);
  FakeString exit(u"Exit");
  EXPECT_EQ(vylo_native_Manager_setSoftkeyEntry(15, &exit.object, 9, 0, 0), 0) << "beyond the table";
  EXPECT_EQ(vylo_native_Manager_setSoftkeyEntry(14, &exit.object, 9, 0, 0), 1);
  EXPECT_EQ(t.entries[14].label, u"Exit");
  EXPECT_EQ(t.entries[14].separatorAfter, 0);
}

TEST_F(ManagerNatives, LabelsAreCutTo259Units) {
  vylo_native_Manager_setSoftkeyLayout(5, 0, 0);
  const std::u16string fits(259, u'a');
  struct Case {
    std::u16string label;
    std::u16string stored;
  };
  const Case cases[] = {
      {u"", u""},
      {u"Install \u00e9\u4e2d", u"Install \u00e9\u4e2d"},
      {fits, fits},
      {fits + u"b", fits},
      {std::u16string(100000, u'z'), std::u16string(259, u'z')},
  };
  int32_t index = 1;
  for (const Case& c : cases) {
    FakeString label(c.label);
    ASSERT_EQ(vylo_native_Manager_setSoftkeyEntry(index, &label.object, 2, 0, 0), 1);
    EXPECT_EQ(form::softkeyTable().entries[index].label, c.stored) << c.label.size();
    index = index % 4 + 1;
  }
  EXPECT_EQ(vylo_native_Manager_setSoftkeyEntry(1, nullptr, 2, 0, 0), 1);
  EXPECT_EQ(form::softkeyTable().entries[1].label, u"") << "a null label is empty";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ManagerNatives, TheBrowserStartsWithoutAUrl) {
  testing::ScratchHome home;
  const std::string browser = home.path() + "/browser", started = home.path() + "/started";
  {
    std::ofstream script(browser);
    script << "#!/bin/sh\necho \"$# $*\" > \"" << started << ".tmp\" && mv \"" << started << ".tmp\" \"" << started
           << "\"\n";
  }
  ASSERT_EQ(chmod(browser.c_str(), 0755), 0);

  unsetenv("VYLO_BROWSER");
  ::testing::internal::CaptureStderr();
  vylo_native_Manager_openBrowser();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no browser set: nothing happens";

  setenv("VYLO_BROWSER", browser.c_str(), 1);
  vylo_native_Manager_openBrowser();
  for (int i = 0; i < 1000 && access(started.c_str(), F_OK) != 0; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(readFile(started), "0 \n") << "started with no argument";
  int zombies = zombieChildren();
  for (int i = 0; i < 3000 && zombies > 0; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    zombies = zombieChildren();
  }
  EXPECT_EQ(zombies, 0) << "the ended browser is reaped";

  setenv("VYLO_BROWSER", (home.path() + "/missing").c_str(), 1);
  ::testing::internal::CaptureStderr();
  vylo_native_Manager_openBrowser();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a failed start is not reported";
  unsetenv("VYLO_BROWSER");
}

}  // namespace
}  // namespace vylo
