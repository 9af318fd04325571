// Saving pushlist.txt: a process killed at any point of a save leaves the
// old file or the new one whole, and a save that cannot write keeps the
// old file and the dirty flag.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "native/ams/push_file.h"
#include "tests/unit/push_home.h"

namespace {

// The save point at which this process kills itself (0: none); counts down.
int32_t killCountdown = 0;

}  // namespace

extern "C" void Vylo_pushSaveCheckpoint(int32_t) {
  if (killCountdown > 0 && --killCountdown == 0) raise(SIGKILL);
}

namespace {

using PushSave = vylo::test::PushHome;

const char kOldText[] = "Psocket://:5001,*,p.A,s1_,0000\nPsms://:5002,*,p.B,s2_,0000\n";
// What saving after loading kOldText and registering one more writes: the
// list's order, newest first, which is the file's reversed.
const char kNewText[] = "Psocket://:5003,*,p.C,s3_,0001\nPsms://:5002,*,p.B,s2_,0000\nPsocket://:5001,*,p.A,s1_,0000\n";
const char kOldLoaded[] = "Psms://:5002,*,p.B,s2_,0000\nPsocket://:5001,*,p.A,s1_,0000\n";
const char kNewLoaded[] = "Psocket://:5001,*,p.A,s1_,0000\nPsms://:5002,*,p.B,s2_,0000\nPsocket://:5003,*,p.C,s3_,0001\n";

TEST_F(PushSave, AKillLeavesTheOldOrTheNewFileWhole) {
  writeListText(kOldText);
  const std::string newText = kNewText;
  // Save points: the temporary file opened, each of three lines written,
  // all written, synced, renamed.
  bool sawOld = false;
  bool sawNew = false;
  for (int32_t point = 1; point <= 7; point++) {
    SCOPED_TRACE(point);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      loadPushRegistry(0);
      killCountdown = point;
      vylo::ams::pushRegister({"socket://:5003", "*", "p.C", "s3_", "0001"}, false);
      vylo::ams::pushListSave();
      _exit(0);  // past every save point
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    std::string text = listText();
    EXPECT_TRUE(text == kOldText || text == newText) << text;
    sawOld = sawOld || text == kOldText;
    sawNew = sawNew || text == newText;
    loadPushRegistry(0);  // the next start reads it
    EXPECT_EQ(entryLines(), text == newText ? kNewLoaded : kOldLoaded);
    writeListText(kOldText);
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);  // the last point lies after the rename
}

TEST_F(PushSave, AFailedSaveKeepsTheOldFileAndStaysDirty) {
  writeListText(kOldText);
  loadPushRegistry(0);
  // The temporary name taken by a folder: the new file cannot be written.
  ASSERT_EQ(mkdir(basePath("pushlist.tmp").c_str(), 0700), 0);
  ASSERT_EQ(vylo::ams::pushRegister({"socket://:5003", "*", "p.C", "s3_", "0001"}, false), vylo::ams::kPushOk);
  EXPECT_FALSE(vylo::ams::pushListSave());
  EXPECT_TRUE(vylo::ams::pushListDirty());
  EXPECT_EQ(listText(), kOldText);
  ASSERT_EQ(rmdir(basePath("pushlist.tmp").c_str()), 0);
  EXPECT_TRUE(vylo::ams::pushListSave());
  EXPECT_FALSE(vylo::ams::pushListDirty());
  EXPECT_EQ(listText(), kNewText);
}

}  // namespace
