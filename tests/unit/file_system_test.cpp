// The file layer's back end over a scratch root: paths confined to the root,
// the storage quota, listings, renames, attributes and the limits on lengths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/file_system.h"
#include "tests/unit/host_home.h"

namespace vylo::platform {
namespace {

// Widens byte by byte, so it is right for ASCII only.
std::u16string u(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A file that is missing reads as empty text, which the hidden-list test relies on.
std::string contents(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A scratch home with the root "files" in it and a canary file beside the root.
class FileSystemTest : public ::testing::Test {
 protected:
  // The canary lies beside the root, so a path that escapes the root has something real to reach.
  void SetUp() override {
    root_ = home_.path() + "/files";
    ::mkdir(root_.c_str(), 0700);
    std::ofstream(home_.path() + "/canary.txt") << "canary";
    properties_["File.basedir"] = "/base/";
  }

  // Created on first use, so a test can set properties and lay out files first. Resetting fs_
  // makes the next call build a new one, which stands for a new run. The lookup reads the map at
  // the time of the call, so later changes to a property are visible to it.
  FileSystem& fs() {
    if (!fs_) {
      fs_ = std::make_unique<FileSystem>(root_, [this](const char* key) -> const char* {
        auto it = properties_.find(key);
        return it == properties_.end() ? nullptr : it->second.c_str();
      });
    }
    return *fs_;
  }

  std::string host(const std::string& path) { return root_ + path; }
  void makeDir(const std::string& path) { ASSERT_EQ(::mkdir(host(path).c_str(), 0700), 0) << path; }
  // Writes directly to the disk, past the quota checks of the FileSystem.
  void makeFile(const std::string& path, size_t bytes) { std::ofstream(host(path)) << std::string(bytes, 'x'); }
  // Gives -1 for a missing file, so the tests also use it to show that a name is gone.
  off_t sizeOf(const std::string& path) {
    struct stat st;
    return ::stat(host(path).c_str(), &st) == 0 ? st.st_size : -1;
  }

  int32_t openFile(const std::string& path, int32_t flags) {
    int32_t handle = 0;
    EXPECT_EQ(fs().open(u(path), flags, &handle), 0) << path;
    return handle;
  }

  testing::ScratchHome home_;
  std::string root_;
  std::map<std::string, std::string> properties_;
  // Declared last and so destroyed first, while the properties its lookup reads still exist.
  std::unique_ptr<FileSystem> fs_;
};

TEST(FileQuota, MaxStorageReadsDecimalWithKOrMAndFallsBackTo16MB) {
  struct Case {
    const char* text;
    int32_t quota;
  };
  // K multiplies by 1024 and M by 1048576. 4096M would be 2^32, which does not fit 32 bits, and
  // the expected quota is the bare 4096. Zero, negative, malformed, missing or too large values
  // give the default.
  for (const Case& c : {Case{"512K", 524288}, Case{"512k", 524288}, Case{"2M", 2097152}, Case{"4096M", 4096},
                        Case{"100", 100}, Case{"-5", 16777216}, Case{nullptr, 16777216}, Case{"0", 16777216},
                        Case{"12x", 16777216}, Case{"", 16777216}, Case{"99999999999", 16777216}}) {
    EXPECT_EQ(FileSystem::parseMaxStorage(c.text), c.quota) << (c.text ? c.text : "unset");
  }
}

TEST_F(FileSystemTest, GrowthIsChargedAndARefusedWriteWritesNothing) {
  properties_["File.maxStorageSize"] = "1000";
  makeDir("/base");
  makeFile("/base/f", 50);
  // Flag 1 opens for reading, 2 for writing and 3 for both.
  int32_t h = openFile("/base/f", 3);
  EXPECT_EQ(fs().quotaLeft(), 950);
  uint8_t bytes[1000] = {};
  ASSERT_EQ(fs().seek(h, 10), 0);
  // Writing 100 bytes from position 10 ends at 110. The file had 50, so 60 are charged and 950
  // becomes 890.
  EXPECT_EQ(fs().write(h, bytes, 100), 100);
  EXPECT_EQ(fs().quotaLeft(), 890);  // 60 bytes past the old end
  ASSERT_EQ(fs().seek(h, 0), 0);
  EXPECT_EQ(fs().write(h, bytes, 100), 100);
  EXPECT_EQ(fs().quotaLeft(), 890);  // inside the file: free
  // The position is now 100, so this write would end at 1100 and grow the file by 990. It is
  // refused as a whole instead of filling the 890 bytes left.
  EXPECT_EQ(fs().write(h, bytes, 1000), -1);
  EXPECT_EQ(sizeOf("/base/f"), 110);
  // Seeking past the end grows the file and is charged like a write. From 110 bytes, 1001 needs
  // 891 and is refused, while 1000 needs exactly the 890 left.
  EXPECT_EQ(fs().seek(h, 1001), -1);  // 891 bytes of growth
  EXPECT_EQ(fs().seek(h, 1000), 0);
  EXPECT_EQ(sizeOf("/base/f"), 1000);
  EXPECT_EQ(fs().quotaLeft(), 0);
  EXPECT_EQ(fs().close(h), 0);
}

// The budget covers every file below the root, whichever run wrote it: a
// new run starts from what is on the disk, and the free size it reports is
// what a write may still use.
TEST_F(FileSystemTest, QuotaHoldsAcrossRunsOverEveryFileBelowTheRoot) {
  properties_["File.maxStorageSize"] = "1000";
  makeDir("/base");
  makeDir("/card");
  makeFile("/base/f", 100);
  uint8_t bytes[600] = {};
  int32_t h = openFile("/card/a", 3);
  EXPECT_EQ(fs().write(h, bytes, 600), 600);
  EXPECT_EQ(fs().close(h), 0);
  fs_.reset();  // the next run
  // The new instance counts the disk again: 1000 less the 100 bytes in /base and the 600 in /card.
  EXPECT_EQ(fs().quotaLeft(), 300);
  EXPECT_EQ(fs().freeQuota(u("/card/x")), 300);
  EXPECT_EQ(fs().freeQuota(u("/base/x")), 300);
  h = openFile("/card/b", 3);
  // One byte too many is refused without using up anything, so the exact 300 still fit afterwards.
  EXPECT_EQ(fs().write(h, bytes, 301), -1);
  EXPECT_EQ(fs().write(h, bytes, 300), 300);
  EXPECT_EQ(fs().freeQuota(u("/x")), 0);
  EXPECT_EQ(fs().freeQuota(u("/card/a/x")), -1);  // below a file
  EXPECT_EQ(fs().close(h), 0);
}

TEST_F(FileSystemTest, TruncateCreditsWhatTheFileLostAndReportsFailure) {
  makeDir("/base");
  makeFile("/base/f", 100);
  int32_t reader = openFile("/base/f", 1);
  int32_t writer = openFile("/base/f", 3);
  int32_t before = fs().quotaLeft();
  // A handle opened for reading cannot shorten the file, and the failed call must not credit
  // anything.
  EXPECT_EQ(fs().truncate(reader, 10), -1);
  EXPECT_EQ(fs().quotaLeft(), before);
  EXPECT_EQ(sizeOf("/base/f"), 100);
  EXPECT_EQ(fs().truncate(writer, 30), 0);
  EXPECT_EQ(fs().quotaLeft(), before + 70);
  EXPECT_EQ(sizeOf("/base/f"), 30);
  uint8_t byte;
  // The reader was opened before the file was cut, yet it finds the new end at 30.
  ASSERT_EQ(fs().seek(reader, 30), 0);
  EXPECT_EQ(fs().read(reader, &byte, 1), FileSystem::kEndOfFile);
}

TEST_F(FileSystemTest, DeleteCreditsAFileButNotADirectory) {
  makeDir("/base");
  makeDir("/base/d");
  makeDir("/base/full");
  makeFile("/base/f", 300);
  makeFile("/base/full/g", 5);
  int32_t before = fs().quotaLeft();
  EXPECT_EQ(fs().remove(u("/base/f")), 0);
  EXPECT_EQ(fs().quotaLeft(), before + 300);
  EXPECT_EQ(fs().remove(u("/base/d")), 0);
  // A directory that still holds a file is refused, and so is removing the same file twice.
  // Neither changes the quota, which stays at the 300 bytes credited for /base/f.
  EXPECT_EQ(fs().remove(u("/base/full")), -1);
  EXPECT_EQ(fs().remove(u("/base/f")), -1);
  EXPECT_EQ(fs().quotaLeft(), before + 300);
}

TEST_F(FileSystemTest, RenameNeverReplacesAndTheReplacingRenameCredits) {
  makeFile("/a", 3);
  makeFile("/b", 7);
  EXPECT_EQ(fs().rename(u("/a"), u("/b")), -1);
  EXPECT_EQ(sizeOf("/a"), 3);
  EXPECT_EQ(sizeOf("/b"), 7);
  // Runs the same steps with and without the system call, as both ways must refuse an existing
  // target. Each pass ends by moving /c back to /a, so the second starts from the same files.
  for (bool bySystemCall : {true, false}) {
    EXPECT_EQ(FileSystem::renameWithoutReplacing(host("/a"), host("/b"), bySystemCall), -1);
    EXPECT_EQ(sizeOf("/a"), 3);
    EXPECT_EQ(sizeOf("/b"), 7);
    EXPECT_EQ(FileSystem::renameWithoutReplacing(host("/a"), host("/c"), bySystemCall), 0);
    EXPECT_EQ(sizeOf("/a"), -1);
    EXPECT_EQ(FileSystem::renameWithoutReplacing(host("/c"), host("/a"), bySystemCall), 0);
  }
  makeDir("/d");
  EXPECT_EQ(fs().rename(u("/a"), u("/d/a")), 0);  // moves between directories
  int32_t before = fs().quotaLeft();
  // The 7 bytes of the replaced file are credited; the moved file's 3 bytes were already counted
  // and stay so.
  EXPECT_EQ(fs().renameReplacing(u("/d/a"), u("/b")), 0);
  EXPECT_EQ(sizeOf("/b"), 3);
  EXPECT_EQ(fs().quotaLeft(), before + 7);
}

TEST_F(FileSystemTest, ListingMatchesThePrefixAndMarksDirectories) {
  makeDir("/Installed");
  makeDir("/Installed/s1_dir");
  makeFile("/Installed/s1_suite.jar", 1);
  makeFile("/Installed/s2_suite.jar", 1);
  // Collects one whole listing. Names are sorted because a directory has no fixed order, and a
  // negative result adds "failed" at the end, so an error differs from an empty listing.
  auto list = [this](const std::u16string& prefix, int32_t capacity) {
    int32_t state[2];
    FileSystem::listOpen(state);
    std::vector<std::string> names;
    std::u16string entry;
    int32_t n;
    while ((n = fs().listNext(prefix, state, &entry, capacity)) > 0) names.emplace_back(entry.begin(), entry.end());
    fs().listClose(state);
    std::sort(names.begin(), names.end());
    if (n < 0) names.push_back("failed");
    return names;
  };
  EXPECT_EQ(list(u("/Installed/s1_"), 1024),
            (std::vector<std::string>{"/Installed/s1_dir/", "/Installed/s1_suite.jar"}));
  // "/Installed/s1_dir/" has exactly 18 characters, the closing slash included. The 23 characters
  // of the other entry do not fit, and it is passed over without failing the listing.
  EXPECT_EQ(list(u("/Installed/s1_"), 18), (std::vector<std::string>{"/Installed/s1_dir/"}));
  EXPECT_EQ(list(u("/Installed/s1_x"), 1024), std::vector<std::string>{});
  EXPECT_EQ(list(u("/Missing/"), 1024), std::vector<std::string>{"failed"});
  // The directory part has 11 characters, so this prefix has 257, the longest accepted here.
  std::u16string longPrefix = u("/Installed/") + std::u16string(246, u'x');
  EXPECT_EQ(list(longPrefix, 1024), std::vector<std::string>{});
  EXPECT_EQ(list(longPrefix + u"x", 1024), std::vector<std::string>{"failed"});  // 258 characters
}

TEST_F(FileSystemTest, KindSizeAndTheLengthLimit) {
  makeDir("/d");
  makeFile("/f", 5);
  std::string longDir = "/" + std::string(128, 'd');
  std::string longName = longDir + "/" + std::string(128, 'n');  // 258 characters
  makeDir(longDir);
  makeFile(longName, 2);
  // This file of 259 characters really exists on the disk, so the -1 expected for it comes from
  // the length limit and not from a missing file.
  makeFile(longName + "x", 2);
  struct Case {
    std::u16string path;
    int32_t kind;
    int32_t size;
  };
  // Kind 1 is a file, 2 a directory and -1 neither. Only files have a size. Backslashes, doubled
  // slashes and a closing slash on a directory make no difference.
  for (const Case& c : {Case{u("/d"), 2, -1}, Case{u("/d/"), 2, -1}, Case{u("\\d\\"), 2, -1}, Case{u("/f"), 1, 5},
                        Case{u("//f"), 1, 5}, Case{u("/missing"), -1, -1}, Case{u(""), -1, -1},
                        Case{u(longName), 1, 2}, Case{u(longName + "x"), -1, -1}}) {
    EXPECT_EQ(fs().kind(c.path), c.kind) << std::string(c.path.begin(), c.path.end());
    EXPECT_EQ(fs().size(c.path), c.size) << std::string(c.path.begin(), c.path.end());
  }
}

TEST(FileNames, LegalNames) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t result;
  };
  // Mode 3 lets "*" through and mode 1 does not. A colon passes only as the second character, as
  // in "C:x".
  for (const Case& c : {Case{"a.txt", 1, 0}, Case{"a\\b", 3, -1}, Case{"*.jar", 3, 0}, Case{"*.jar", 1, -1},
                        Case{"C:x", 1, 0}, Case{"ab:", 1, -1}, Case{":a", 1, -1}, Case{"", 1, -1}}) {
    EXPECT_EQ(FileSystem::checkName(u(c.name), c.mode), c.result) << c.name;
  }
  EXPECT_EQ(FileSystem::checkName(std::u16string(259, u'a'), 1), 0);
  EXPECT_EQ(FileSystem::checkName(std::u16string(260, u'a'), 1), -1);
  // A zero character inside the name is refused; a C string call would take the name to end there.
  EXPECT_EQ(FileSystem::checkName(u("a") + u'\0', 1), -1);
}

TEST_F(FileSystemTest, AccessModeResolvesThePathBeforeComparing) {
  properties_["File.basedir"] = "/Mini SD/VYlo/JAR/";
  makeDir("/Mini SD");
  makeDir("/Mini SD/VYlo");
  makeDir("/Mini SD/VYlo/JAR");
  makeDir("/Mini SD/VYlo/x");
  // The link's target is relative, so it starts from the root directory in which the link lies.
  ASSERT_EQ(symlink("Mini SD/VYlo/JAR", host("/jar").c_str()), 0);
  struct Case {
    const char* path;
    int32_t access;
  };
  // Access 0 means closed and 3 open. Case is ignored and "..", "." and links are resolved first.
  // Whole names are compared, so JARX stays open next to JAR, and the parent folder is open too.
  for (const Case& c : {Case{"/Mini SD/VYlo/JAR/", 0}, Case{"/Mini SD/VYlo/JAR", 0}, Case{"/Mini SD/VYlo/JAR/s.jar", 0},
                        Case{"/mini sd/vylo/jar/s.jar", 0}, Case{"/Mini SD/VYlo/x/../JAR/s.jar", 0},
                        Case{"/Mini SD//VYlo/JAR/s.jar", 0}, Case{"\\Mini SD\\VYlo\\JAR\\s.jar", 0},
                        Case{"/Mini SD/./VYlo/JAR/s.jar", 0}, Case{"/jar/s.jar", 0}, Case{"/Mini SD/VYlo/JARX/", 3},
                        Case{"/Mini SD/VYlo/", 3}, Case{"/Mini SD/VYlo/x/s.jar", 3}, Case{"/other.txt", 3}}) {
    EXPECT_EQ(fs().accessMode(u(c.path)), c.access) << c.path;
  }
  // With no base directory set, even an unrelated path is closed.
  properties_.erase("File.basedir");
  EXPECT_EQ(fs().accessMode(u("/other.txt")), 0);
}

// The security files and the trusted-root directories are closed like the
// installed suites, however the path is spelled.
TEST_F(FileSystemTest, AccessModeClosesTheSecurityRootAndTheCertificateDirectories) {
  properties_["File.basedir"] = "/Installed/";
  properties_["Ams.securityroot"] = "/Security/";
  properties_["File.rootdir"] = "/Windows/";
  makeDir("/Windows");
  makeDir("/Windows/x");
  // The certs directory does not exist here, so this link dangles. A path through it must still be
  // recognized as lying in a closed directory.
  ASSERT_EQ(symlink("Windows/certs", host("/c").c_str()), 0);
  struct Case {
    const char* path;
    int32_t access;
  };
  // Only DEVICE and the two trustedCertificates directories are closed, with all that lies in
  // them. Their parents stay open, as do names that merely begin alike, such as DEVICES and
  // Securityx.
  for (const Case& c : {Case{"/Security/", 0}, Case{"/Security/policy.utf", 0}, Case{"/security//dommap.utf", 0},
                        Case{"/Installed/s1.jar", 0}, Case{"/Windows/certs/DEVICE/", 0},
                        Case{"/Windows/certs/DEVICE/r.cer", 0}, Case{"/Windows/x/../certs/DEVICE/r.cer", 0},
                        Case{"/Windows//certs///DEVICE/r.cer", 0}, Case{"\\Windows\\certs\\DEVICE", 0},
                        Case{"/c/DEVICE/new/r.cer", 0}, Case{"/Windows/certs/SIM/WIM/trustedCertificates/r.cer", 0},
                        Case{"/Windows/certs/SIM/DF/trustedCertificates/", 0}, Case{"/Windows/certs/", 3},
                        Case{"/Windows/certs/SIM/", 3}, Case{"/Windows/certs/SIM/WIM/", 3},
                        Case{"/Windows/certs/DEVICES/r.cer", 3}, Case{"/Securityx/policy.utf", 3},
                        Case{"/Windows/x/r.cer", 3}, Case{"/certs/DEVICE/r.cer", 3}}) {
    EXPECT_EQ(fs().accessMode(u(c.path)), c.access) << c.path;
  }
  properties_.erase("File.rootdir");  // the directories move under "/"
  EXPECT_EQ(fs().accessMode(u("/certs/DEVICE/r.cer")), 0);
  EXPECT_EQ(fs().accessMode(u("/Windows/certs/DEVICE/r.cer")), 3);
}

// The install folders are closed too: a suite placed there would be installed.
TEST_F(FileSystemTest, AccessModeClosesTheInstallFolders) {
  properties_["Ams.pending-install-dir"] = "/Windows/PendingInstall/";
  properties_["Ams.local-install-dir"] = "/Windows/LocalInstall/";
  struct Case {
    const char* path;
    int32_t access;
  };
  // VPreinstall is closed although no property names it. None of these folders is on the disk, so
  // the answer depends on the path alone.
  for (const Case& c : {Case{"/Windows/PendingInstall/a.jad", 0}, Case{"/Windows/LocalInstall/", 0},
                        Case{"/Windows/VPreinstall/a.jar", 0}, Case{"/windows/vpreinstall/a.jar", 0},
                        Case{"/Windows/Other/a.jar", 3}, Case{"/Windows/LocalInstallX/a.jar", 3}}) {
    EXPECT_EQ(fs().accessMode(u(c.path)), c.access) << c.path;
  }
}

// The closed folders of a device laid out as the runtime's own, with one
// of the trusted-root folders still missing.
class ClosedFolderTest : public FileSystemTest {
 protected:
  void SetUp() override {
    FileSystemTest::SetUp();
    properties_["File.basedir"] = "/Mini SD/VYlo/JAR/";
    properties_["File.rootdir"] = "/Windows/";
    properties_["Ams.pending-install-dir"] = "/Windows/PendingInstall/";
    properties_["Ams.local-install-dir"] = "/Windows/LocalInstall/";
    // Parents stand before their children because each call makes one level. The SIM branch and
    // LocalInstall are left out on purpose of the list, so closed folders that do not exist yet
    // are tested as well.
    for (const char* d : {"/Mini SD", "/Mini SD/VYlo", "/Mini SD/VYlo/JAR", "/Windows", "/Windows/certs",
                          "/Windows/certs/DEVICE", "/Windows/VPreinstall", "/Windows/PendingInstall", "/outside"}) {
      makeDir(d);
    }
    makeFile("/Mini SD/VYlo/JAR/selector.utf", 10);
    makeFile("/Windows/certs/DEVICE/root.cer", 20);
    makeFile("/outside/a.txt", 5);
  }

  // Every path below the root with its size, to show that nothing moved.
  std::string tree() {
    // Walks the tree with a list of directories still to visit. Names are sorted so that two
    // snapshots compare equal whatever order the directory returns.
    std::string out;
    std::vector<std::string> pending = {root_};
    while (!pending.empty()) {
      std::string d = pending.back();
      pending.pop_back();
      DIR* dir = opendir(d.c_str());
      if (dir == nullptr) continue;
      std::vector<std::string> names;
      while (struct dirent* e = readdir(dir)) names.push_back(e->d_name);
      closedir(dir);
      std::sort(names.begin(), names.end());
      for (const std::string& n : names) {
        if (n == "." || n == "..") continue;
        struct stat st;
        std::string p = d + "/" + n;
        // lstat describes a link itself, so the walk does not follow links and cannot run in
        // circles.
        lstat(p.c_str(), &st);
        out += p.substr(root_.size()) + (S_ISDIR(st.st_mode) ? "/" : " " + std::to_string(st.st_size)) + "\n";
        if (S_ISDIR(st.st_mode)) pending.push_back(p);
      }
    }
    return out;
  }
};

// For a MIDlet, every change that is, lies inside or holds a closed folder
// is refused, whether it renames, creates, deletes or changes attributes,
// and whether the folder is there yet or not.
TEST_F(ClosedFolderTest, AMidletChangesNothingThatIsInsideOrHoldsAClosedFolder) {
  const Caller m = Caller::kMidlet;
  const std::vector<std::string> closed = {"/Mini SD/VYlo/JAR", "/Windows/certs/SIM/WIM/trustedCertificates",
                                           "/Windows/certs/SIM/DF/trustedCertificates", "/Windows/certs/DEVICE",
                                           "/Windows/VPreinstall", "/Windows/PendingInstall", "/Windows/LocalInstall"};
  const std::vector<std::string> holders = {"/Mini SD", "/Mini SD/VYlo", "/Windows", "/Windows/certs",
                                            "/Windows/certs/SIM", "/Windows/certs/SIM/WIM", "/Windows/certs/SIM/DF"};
  std::string before = tree();
  // Tries each changing call on one path. It is used both as source and as target of a rename,
  // since moving something into a closed place changes it as much as moving it away.
  auto refused = [&](const std::string& path) {
    int32_t handle = 0;
    EXPECT_EQ(fs().rename(u(path), u("/moved"), m), FileSystem::kRefused) << path;
    EXPECT_EQ(fs().rename(u("/outside"), u(path), m), FileSystem::kRefused) << path;
    EXPECT_EQ(fs().renameReplacing(u("/outside/a.txt"), u(path), m), FileSystem::kRefused) << path;
    EXPECT_EQ(fs().remove(u(path), m), FileSystem::kRefused) << path;
    EXPECT_EQ(fs().mkdir(u(path), m), FileSystem::kRefused) << path;
    EXPECT_EQ(fs().open(u(path), 3, &handle, m), FileSystem::kRefused) << path;
    EXPECT_EQ(fs().setHidden(u(path), true, m), FileSystem::kRefused) << path;
    EXPECT_EQ(fs().setWritable(u(path), false, m), FileSystem::kRefused) << path;
  };
  for (const std::string& folder : closed) {
    refused(folder);
    // No such file exists, so the refusal must come from where the path lies. Opening it only for
    // reading is refused too, as checked below.
    refused(folder + "/inside.cer");
    int32_t handle = 0;
    EXPECT_EQ(fs().open(u(folder + "/inside.cer"), 1, &handle, m), FileSystem::kRefused) << folder;
  }
  // Moving /Windows would carry the closed folders along, and making the missing SIM would put a
  // MIDlet's folder above one. Holders are therefore refused like the closed folders themselves.
  for (const std::string& holder : holders) refused(holder);
  refused("/mini sd/vylo/jar/selector.utf");  // however it is spelled
  EXPECT_EQ(tree(), before);

  // Beside them everything works as usual.
  EXPECT_EQ(fs().mkdir(u("/Windows/evil"), m), 0);
  EXPECT_EQ(fs().rename(u("/Windows/evil"), u("/Windows/fine"), m), 0);
  EXPECT_EQ(fs().rename(u("/outside/a.txt"), u("/Windows/fine/a.txt"), m), 0);
  EXPECT_EQ(fs().setHidden(u("/Windows/fine/a.txt"), true, m), 0);
  EXPECT_EQ(fs().remove(u("/Windows/fine/a.txt"), m), 0);
}

// The runtime writes inside its closed folders, but nobody moves or
// removes one of them, or a folder that holds one: a folder renamed into
// their place would bring its own contents along.
TEST_F(ClosedFolderTest, TheRuntimeWritesInsideButNeverMovesAClosedFolder) {
  int32_t handle = 0;
  // Without a caller argument the call counts as the runtime's own.
  ASSERT_EQ(fs().open(u("/Mini SD/VYlo/JAR/s1_.jah"), 3, &handle), 0);
  EXPECT_EQ(fs().close(handle), 0);
  EXPECT_EQ(fs().renameReplacing(u("/Mini SD/VYlo/JAR/s1_.jah"), u("/Mini SD/VYlo/JAR/selector.utf")), 0);
  // The runtime may create a closed folder that is missing; afterwards it is as fixed as the
  // others. The snapshot is taken only after these permitted changes.
  EXPECT_EQ(fs().mkdir(u("/Windows/LocalInstall")), 0);
  std::string before = tree();
  for (const char* path : {"/Mini SD", "/Mini SD/VYlo", "/Mini SD/VYlo/JAR", "/Windows", "/Windows/certs",
                           "/Windows/certs/DEVICE", "/Windows/LocalInstall"}) {
    EXPECT_EQ(fs().rename(u(path), u("/moved")), FileSystem::kRefused) << path;
    EXPECT_EQ(fs().rename(u("/outside"), u(path)), FileSystem::kRefused) << path;
    EXPECT_EQ(fs().remove(u(path)), FileSystem::kRefused) << path;
  }
  EXPECT_EQ(fs().mkdir(u("/Windows/stage")), 0);
  // SIM does not exist, but a folder renamed to that name would supply everything below it, the
  // closed trustedCertificates included.
  EXPECT_EQ(fs().rename(u("/Windows/stage"), u("/Windows/certs/SIM")), FileSystem::kRefused);
  EXPECT_EQ(fs().rename(u("/Windows/stage"), u("/Windows/VPreinstall")), FileSystem::kRefused);
  // An ordinary folder can still be removed, and removing it restores the tree of the snapshot.
  EXPECT_EQ(fs().remove(u("/Windows/stage")), 0);
  EXPECT_EQ(tree(), before);
}

// A path stays below a directory when it does after its links are followed.
TEST_F(FileSystemTest, StaysBelowFollowsLinks) {
  makeDir("/r1");
  makeDir("/r1/d");
  makeDir("/other");
  // Four links: one stays in r1, one leads to a sibling inside the root, one points to itself and
  // one leaves the root altogether.
  ASSERT_EQ(symlink("d", host("/r1/in").c_str()), 0);
  ASSERT_EQ(symlink("../other", host("/r1/out").c_str()), 0);
  ASSERT_EQ(symlink("loop", host("/r1/loop").c_str()), 0);
  ASSERT_EQ(symlink((home_.path() + "/canary.txt").c_str(), host("/r1/far").c_str()), 0);
  struct Case {
    const char* path;
    const char* directory;
    int32_t result;
  };
  // "r1/out/x" ends in /other, so it is below "/" but not below "r1/". A directory counts as below
  // itself. Unlike accessMode, this comparison heeds case: "R1/d/x" is not below "r1/".
  for (const Case& c : {Case{"r1/d/x", "r1/", 0}, Case{"r1/in/x", "r1/", 0}, Case{"r1/", "r1/", 0},
                        Case{"r1/out/x", "r1/", -1}, Case{"r1/out/x", "/", 0}, Case{"r1/loop", "r1/", -1},
                        Case{"r1/far", "r1/", -1}, Case{"r10/x", "r1/", -1}, Case{"R1/d/x", "r1/", -1}}) {
    EXPECT_EQ(fs().staysBelow(u(c.path), u(c.directory)), c.result) << c.path << " below " << c.directory;
  }
}

TEST_F(FileSystemTest, HostilePathsNeverReachOutsideTheRoot) {
  std::string outside = home_.path() + "/out";
  ::mkdir(outside.c_str(), 0700);
  makeDir("/a");
  makeDir("/a/b");
  makeFile("/ok", 4);
  ASSERT_EQ(symlink(outside.c_str(), host("/dirOut").c_str()), 0);
  ASSERT_EQ(symlink("../canary.txt", host("/fileOut").c_str()), 0);
  // The target does not exist, so an open that creates files would make new.txt outside the root
  // if it followed this link.
  ASSERT_EQ(symlink("../out/new.txt", host("/danglingOut").c_str()), 0);
  ASSERT_EQ(symlink("loop", host("/loop").c_str()), 0);
  std::vector<std::u16string> paths;
  for (const char* p : {"/../canary.txt", "../canary.txt", "/a/../../canary.txt", "/a/b/../../../canary.txt",
                        "/a/./../../canary.txt", "\\..\\canary.txt", "/a\\..\\..\\canary.txt", "/..", "/dirOut/x.txt", "/fileOut", "/danglingOut", "/loop", "/a/b/../../../out/new.txt"}) {
    paths.push_back(u(p));
  }
  // A zero character in the middle would cut the path short in a C call, so what was checked and
  // what was opened could differ.
  paths.push_back(u("/canary.txt") + u'\0' + u("x"));
  paths.push_back(u("/") + std::u16string(299, u'a'));
  for (const std::u16string& path : paths) {
    std::string shown(path.begin(), path.end());
    int32_t handle = 0;
    EXPECT_EQ(fs().open(path, 3, &handle), -1) << shown;
    EXPECT_EQ(fs().open(path, 1, &handle), -1) << shown;
    EXPECT_EQ(fs().kind(path), -1) << shown;
    EXPECT_EQ(fs().size(path), -1) << shown;
    // Also tries names below each path, so a link to an outside directory cannot be used as a
    // parent.
    EXPECT_EQ(fs().mkdir(path + u"/sub"), -1) << shown;
    EXPECT_EQ(fs().setWritable(path, false), -1) << shown;
    EXPECT_EQ(fs().setHidden(path, true), -1) << shown;
    EXPECT_EQ(fs().directorySize(path, true), -1) << shown;
    EXPECT_EQ(fs().freeQuota(path + u"/x"), -1) << shown;
    int32_t state[2];
    FileSystem::listOpen(state);
    std::u16string entry;
    EXPECT_EQ(fs().listNext(path + u"/", state, &entry, 1024), -1) << shown;
    fs().listClose(state);
    // A link itself lies in the root: it may be removed or replaced.
    if (shown != "/fileOut" && shown != "/danglingOut" && shown != "/loop") {
      // /ok is the source for every path, so a single rename that got through would show in its
      // missing size at the end.
      EXPECT_EQ(fs().rename(u("/ok"), path), -1) << shown;
      EXPECT_EQ(fs().renameReplacing(u("/ok"), path), -1) << shown;
      EXPECT_EQ(fs().remove(path), -1) << shown;
    }
  }
  // The return values alone prove little, so the disk outside the root is checked: the canary
  // keeps its text and its write permission, and nothing new has appeared.
  EXPECT_EQ(contents(home_.path() + "/canary.txt"), "canary");
  struct stat st;
  EXPECT_EQ(::stat((home_.path() + "/canary.txt").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  EXPECT_NE(::stat((outside + "/new.txt").c_str(), &st), 0);
  EXPECT_NE(::stat((outside + "/x.txt").c_str(), &st), 0);
  EXPECT_NE(::stat((outside + "/sub").c_str(), &st), 0);
  EXPECT_EQ(sizeOf("/ok"), 4);
}

TEST_F(FileSystemTest, LinksInsideTheRootResolveAndSumsNeverFollowLinks) {
  makeDir("/d");
  makeDir("/d/sub");
  makeFile("/d/a", 600);
  makeFile("/d/sub/b", 400);
  ASSERT_EQ(symlink("..", host("/d/sub/up").c_str()), 0);  // a cycle for anything that follows links
  ASSERT_EQ(symlink((root_ + "/d/a").c_str(), host("/d/sub/abs").c_str()), 0);
  ASSERT_EQ(symlink((root_ + "/d").c_str(), host("/inside").c_str()), 0);
  // 600 and 400 bytes in real files; the links in /d/sub add nothing. Without the recursive flag
  // only the 600 directly in /d count.
  EXPECT_EQ(fs().directorySize(u("/d"), true), 1000);
  EXPECT_EQ(fs().directorySize(u("/d/"), false), 600);
  EXPECT_EQ(fs().size(u("/inside/a")), 600);
  // Each "up" leads back to /d, so the path ends at /d/a, a file.
  EXPECT_EQ(fs().kind(u("/d/sub/up/sub/up/a")), 1);
  EXPECT_EQ(fs().freeQuota(u("/d/x")), 16777216 - 1000);
  EXPECT_EQ(fs().totalSize(u("/d/x")), 16777216);  // this volume is larger than the quota
  properties_["File.maxStorageSize"] = "1K";
  // A new instance is made for the changed limit. 1K is 1024, and the 1000 bytes on the disk leave
  // 24.
  fs_.reset();
  EXPECT_EQ(fs().freeQuota(u("/d/x")), 24);
  EXPECT_EQ(fs().freeQuota(u("/d/sub/x")), 24);  // one budget wherever the path lies
  EXPECT_EQ(fs().totalSize(u("/d")), 1024);
}

TEST_F(FileSystemTest, ReadOnlyOpensForReadingOnly) {
  makeFile("/f", 3);
  // Here 0 means yes and -1 no.
  EXPECT_EQ(fs().canWrite(u("/f")), 0);
  EXPECT_EQ(fs().setWritable(u("/f"), false), 0);
  EXPECT_EQ(fs().canWrite(u("/f")), -1);
  int32_t handle = 0;
  EXPECT_EQ(fs().open(u("/f"), 2, &handle), -1);
  EXPECT_EQ(fs().open(u("/f"), 1, &handle), 0);
  EXPECT_EQ(fs().setWritable(u("/f"), true), 0);
  EXPECT_EQ(fs().canWrite(u("/f")), 0);
  // The time is in milliseconds since 1970; a value in seconds would be far below this bound.
  EXPECT_GT(fs().lastModified(u("/f")), 1600000000000LL);
  EXPECT_EQ(fs().lastModified(u("/missing")), -1);
  // A handle that was never given out must be refused before the buffer is touched, which is null
  // here.
  EXPECT_EQ(fs().read(handle + 5, nullptr, 1), -1);  // not a handle
}

// Hidden as the attribute, and as the directory's list where attributes are
// missing: it follows the file through renames and removes, and the list
// is never listed, summed or reachable by a device path.
TEST_F(FileSystemTest, HiddenFollowsTheFileAsAttributeOrInTheDirectoryList) {
  // Each pass has its own FileSystem and directory, so the attribute and the list are held to the
  // same expectations.
  for (bool listsOnly : {false, true}) {
    SCOPED_TRACE(listsOnly ? "list" : "attribute");
    fs_.reset();
    if (listsOnly) fs().useHiddenListsOnly();
    std::string d = listsOnly ? "/l" : "/a";
    makeDir(d);
    makeFile(d + "/f", 3);
    makeFile(d + "/g", 5);
    makeFile(d + "/plain", 7);
    // 0 means hidden and -1 not hidden.
    EXPECT_EQ(fs().isHidden(u(d + "/f")), -1);
    EXPECT_EQ(fs().setHidden(u(d + "/f"), true), 0);
    EXPECT_EQ(fs().setHidden(u(d + "/g"), true), 0);
    EXPECT_EQ(fs().setHidden(u(d + "/missing"), true), -1);
    EXPECT_EQ(fs().isHidden(u(d + "/f")), 0);
    EXPECT_EQ(fs().setHidden(u(d + "/g"), false), 0);
    EXPECT_EQ(fs().isHidden(u(d + "/g")), -1);
    EXPECT_EQ(fs().setHidden(u(d + "/g"), true), 0);
    // The list holds one name per line, and g stands in it once although it was hidden, shown and
    // hidden again. With attributes no list file is made, so the text is empty.
    EXPECT_EQ(contents(host(d + "/.vylo-hidden")), listsOnly ? "f\ng\n" : "");

    // A removed or renamed file leaves nothing behind for a new file of its name.
    EXPECT_EQ(fs().remove(u(d + "/g")), 0);
    // The hidden state moves with f to the name h. The new f and g made below must start out
    // visible, though files of those names were hidden before.
    EXPECT_EQ(fs().rename(u(d + "/f"), u(d + "/h")), 0);
    EXPECT_EQ(fs().isHidden(u(d + "/h")), 0);
    EXPECT_EQ(fs().close(openFile(d + "/f", 2)), 0);
    makeFile(d + "/g", 0);
    EXPECT_EQ(fs().isHidden(u(d + "/f")), -1);
    EXPECT_EQ(fs().isHidden(u(d + "/g")), -1);
    // A replacing rename takes the moved file's state, not the replaced one's.
    EXPECT_EQ(fs().renameReplacing(u(d + "/plain"), u(d + "/h")), 0);
    EXPECT_EQ(fs().isHidden(u(d + "/h")), -1);
    // Now the moved file is the hidden one, so f becomes hidden although the f it replaces was
    // not.
    EXPECT_EQ(fs().setHidden(u(d + "/h"), true), 0);
    EXPECT_EQ(fs().renameReplacing(u(d + "/h"), u(d + "/f")), 0);
    EXPECT_EQ(fs().isHidden(u(d + "/f")), 0);

    int32_t state[2];
    FileSystem::listOpen(state);
    std::u16string entry;
    std::vector<std::u16string> listed;
    while (fs().listNext(u(d + "/"), state, &entry, 1024) > 0) listed.push_back(entry);
    fs().listClose(state);
    std::sort(listed.begin(), listed.end());
    // Left are f with the 7 bytes that began as plain, and the empty g. Hidden files are listed;
    // only the list file itself is kept out, also from the sums below.
    EXPECT_EQ(listed, (std::vector<std::u16string>{u(d + "/f"), u(d + "/g")}));
    EXPECT_EQ(fs().directorySize(u(d), false), 7);
    EXPECT_EQ(fs().freeQuota(u(d + "/x")), 16777216 - 7);
    // Flag 3 would create a missing file, so the refusal shows that these two names are reserved
    // in both passes.
    for (const char* name : {"/.vylo-hidden", "/.vylo-hidden.new"}) {
      int32_t handle = 0;
      EXPECT_EQ(fs().open(u(d + name), 3, &handle), -1) << name;
      EXPECT_EQ(fs().kind(u(d + name)), -1) << name;
    }

    // A list left alone (its file removed by other means) does not keep
    // the directory from being removed.
    EXPECT_EQ(fs().remove(u(d + "/g")), 0);
    // Deleted past the FileSystem, so in the second pass the list still names f. The directory
    // must count as empty all the same; removing it also leaves no bytes of /a to be counted in
    // the second pass.
    ASSERT_EQ(::unlink(host(d + "/f").c_str()), 0);
    EXPECT_EQ(fs().remove(u(d)), 0);
  }
}

}  // namespace
}  // namespace vylo::platform
