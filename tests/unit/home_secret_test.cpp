// The runtime's secrets in its home: made at first need in <home>/name, mode
// 0600, outside "files"; the same on every later read; a file that is not a
// secret of ours (another length, readable by others) is replaced; without
// a random source none is made, but one already there is still read.
#include "platform/home_secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host_home.h"

namespace vylo {
namespace {

using Secret = std::array<uint8_t, 20>;

struct Stat {
  int mode;
  long size;
};

Stat statOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {-1, -1};
  return {static_cast<int>(st.st_mode & 0777), static_cast<long>(st.st_size)};
}

TEST(HomeSecret, IsMadeOnceBesideTheFilesAndKeptPrivate) {
  testing::ScratchHome home;
  std::string path = home.path() + "/image.key";
  Secret first{}, again{};
  ASSERT_TRUE(platform::homeSecret("image.key", first.data(), first.size()));
  EXPECT_EQ(statOf(path).mode, 0600);
  EXPECT_EQ(statOf(path).size, 20);
  EXPECT_NE(first, Secret{});
  ASSERT_TRUE(platform::homeSecret("image.key", again.data(), again.size()));
  EXPECT_EQ(again, first) << "read back, not made again";
  EXPECT_EQ(statOf(home.path() + "/files/image.key").mode, -1);

  struct Row {
    const char* what;
    int mode;
    std::string content;
  } rows[] = {
      {"readable by others", 0644, std::string(20, 'k')},
      {"too short", 0600, "short"},
      {"too long", 0600, std::string(21, 'k')},
  };
  for (const Row& row : rows) {
    std::remove(path.c_str());
    std::ofstream(path) << row.content;
    chmod(path.c_str(), static_cast<mode_t>(row.mode));
    Secret replaced{};
    ASSERT_TRUE(platform::homeSecret("image.key", replaced.data(), replaced.size())) << row.what;
    EXPECT_NE(replaced, first) << row.what;
    EXPECT_NE(replaced, Secret{}) << row.what;
    EXPECT_EQ(statOf(path).mode, 0600) << row.what;
    EXPECT_EQ(statOf(path).size, 20) << row.what;
  }

  Secret kept{}, read{};
  ASSERT_TRUE(platform::homeSecret("image.key", kept.data(), kept.size()));
  setenv("VYLO_RANDOM_SOURCE", "none", 1);
  EXPECT_TRUE(platform::homeSecret("image.key", read.data(), read.size()));
  EXPECT_EQ(read, kept) << "an existing secret needs no random source";
  std::remove(path.c_str());
  EXPECT_FALSE(platform::homeSecret("image.key", read.data(), read.size()));
  EXPECT_EQ(statOf(path).mode, -1) << "no secret without a random source";
  unsetenv("VYLO_RANDOM_SOURCE");
}

}  // namespace
}  // namespace vylo
