// The storage-card walk of the file install screen over scratch cards:
// which files it offers, how it treats hidden entries, links, long names,
// deep folders and names it cannot put into its text, and its bound.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "platform/file_system.h"
#include "platform/install_file_scan.h"
#include "tests/unit/host_home.h"

namespace vylo::platform {
namespace {

std::u16string u(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }
std::string ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Each test lays out cards as folders of a real directory, then compares the scan's text with what
// the rules should leave. Paths handed to the helpers begin with "/" and are relative to root_.
class InstallFileScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = home_.path() + "/files";
    ::mkdir(root_.c_str(), 0700);
    fs_ = std::make_unique<FileSystem>(root_, [](const char*) -> const char* { return nullptr; });
  }

  // The assertion returns only from this helper, so after a failure the test itself runs on with
  // the folder absent.
  void makeDir(const std::string& path) { ASSERT_EQ(::mkdir((root_ + path).c_str(), 0700), 0) << path; }
  // The stream is a temporary closed at the end of the statement, so the file is on disk before a
  // scan starts. A failed open goes unreported and shows only as a missing path.
  void makeFile(const std::string& path) { std::ofstream(root_ + path) << "x"; }
  void makeLink(const std::string& target, const std::string& path) {
    ASSERT_EQ(::symlink(target.c_str(), (root_ + path).c_str()), 0) << path;
  }

  InstallFileScan scan(const std::vector<std::string>& cards) {
    // Only an answer of 0 lets a path pass, so an error code from isHidden counts like a hidden
    // entry.
    return scanInstallFiles(root_, cards, [this](const std::u16string& path) { return fs_->isHidden(path) == 0; });
  }

  testing::ScratchHome home_;
  std::string root_;
  std::unique_ptr<FileSystem> fs_;
};

TEST_F(InstallFileScanTest, OffersDescriptorsAndArchivesByTheWalksRules) {
  const std::string long64(64, 'd'), long65(65, 'e');
  makeDir("/SD");
  makeDir("/SD/games");
  makeDir("/SD/games/a");
  makeFile("/SD/games/a/game.jad");
  makeFile("/SD/games/a/game.jar");
  makeFile("/SD/games/a/readme.txt");
  makeFile("/SD/TOOL.JAR");
  makeFile("/SD/Cap.JaD");
  makeFile("/SD/.x.jad");
  makeFile("/SD/.y.jar");
  makeFile("/SD/flagged.jad");
  // Hiding bars descriptors but not archives: flagged.jar and .y.jar are expected below,
  // flagged.jad and .x.jad are not.
  makeFile("/SD/flagged.jar");
  ASSERT_EQ(fs_->setHidden(u("/SD/flagged.jad"), true), 0);
  ASSERT_EQ(fs_->setHidden(u("/SD/flagged.jar"), true), 0);
  makeFile("/SD/a;b.jad");
  makeFile("/SD/back\\slash.jar");
  // The name limit of 64 applies to descriptors and folders. Of these two 65-character names only
  // the .jar is offered, and long64 is entered where long65 is not.
  makeFile("/SD/" + std::string(61, 'n') + ".jad");  // 65 characters
  makeFile("/SD/" + std::string(61, 'n') + ".jar");
  makeDir("/SD/" + long64);
  makeFile("/SD/" + long64 + "/in.jad");
  makeDir("/SD/" + long65);
  makeFile("/SD/" + long65 + "/in.jad");
  makeDir("/SD/.hid");
  makeFile("/SD/.hid/in.jad");
  makeDir("/SD/flagdir");
  makeFile("/SD/flagdir/in.jad");
  ASSERT_EQ(fs_->setHidden(u("/SD/flagdir"), true), 0);
  // Links resolve from /SD/games: "loop" leads back to /SD and "link.jad" to a real descriptor, so
  // following either would list files twice.
  makeLink("..", "/SD/games/loop");
  makeLink("a/game.jad", "/SD/games/link.jad");
  makeDir("/Other");
  makeFile("/Other/other.jar");

  InstallFileScan found = scan({"SD", "Other", "Absent"});

  // Cards last first, entries in name order.
  std::string expected = "/Other/other.jar;/SD/.y.jar;/SD/Cap.JaD;/SD/TOOL.JAR;/SD/" + long64 +
                         "/in.jad;/SD/flagged.jar;/SD/games/a/game.jad;/SD/games/a/game.jar;/SD/" +
                         std::string(61, 'n') + ".jar;";
  EXPECT_EQ(ascii(found.text), expected);
  // Files refused by a rule are not reported here; skipped is for those that no longer fit.
  EXPECT_TRUE(found.skipped.empty());
}

// Folders down to 16 levels below the card are entered, none deeper.
TEST_F(InstallFileScanTest, EntersSixteenLevelsBelowACard) {
  std::string path = "/SD";
  makeDir(path);
  for (int level = 1; level <= 17; level++) {
    path += "/" + std::to_string(level);
    makeDir(path);
    makeFile(path + "/level" + std::to_string(level) + ".jar");
  }
  std::string text = ascii(scan({"SD"}).text);
  EXPECT_NE(text.find("/level16.jar;"), std::string::npos) << text;
  EXPECT_EQ(text.find("/level17.jar;"), std::string::npos) << text;
}

// 45 characters a path with its ";": 142 fit below 6400, the rest are skipped in order.
TEST_F(InstallFileScanTest, FilesBeyondTheBoundAreSkippedAndNamed) {
  makeDir("/SD");
  auto name = [](int i) {
    // Counting from 1000 keeps four digits for each name, so the lengths are equal and name order
    // is number order.
    std::string digits = std::to_string(1000 + i);
    return "/SD/" + std::string(32, 'f') + digits + ".jar";
  };
  for (int i = 0; i < 150; i++) makeFile(name(i));
  InstallFileScan found = scan({"SD"});
  ASSERT_EQ(name(0).size() + 1, 45u);
  // 142 * 45 = 6390; one more path would make 6435.
  EXPECT_EQ(found.text.size(), 142u * 45u);
  EXPECT_EQ(ascii(found.text.substr(found.text.size() - 45)), name(141) + ";");
  ASSERT_FALSE(found.skipped.empty());
  EXPECT_EQ(ascii(found.skipped.front()), name(142));
  EXPECT_EQ(ascii(found.skipped.back()), name(149));
}

TEST_F(InstallFileScanTest, NoCardsOrNoRootGiveAnEmptyText) {
  EXPECT_TRUE(scan({}).text.empty());
  EXPECT_TRUE(scan({"Absent"}).text.empty());
  EXPECT_TRUE(scanInstallFiles("", {"SD"}, nullptr).text.empty());
}

// A card that is itself a link is not walked: its files lie outside the root.
TEST_F(InstallFileScanTest, ACardThatIsALinkIsNotWalked) {
  makeDir("/real");
  makeFile("/real/x.jar");
  // The target lies inside the scratch root and holds an archive, so the empty text comes from the
  // card being a link.
  makeLink("real", "/SD");
  EXPECT_TRUE(scan({"SD"}).text.empty());
}

}  // namespace
}  // namespace vylo::platform
