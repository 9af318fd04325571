// A fresh home for the push list's tests: its own VYLO_HOME, the file layer
// made anew over it, and an empty list before and after.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/host_files.h"
#include "host/host_neighbours.h"
#include "native/ams/push_list.h"
#include "tests/unit/host_home.h"

namespace vylo::test {

class PushHome : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = vylo::testing::makeScratchDir("push-home");
    ASSERT_NE(home_, "");
    setenv("VYLO_HOME", home_.c_str(), 1);
    OPL_file_finalize();
    OPL_wma_resetListeners();  // the message store of an earlier test's home is forgotten
    loadPushRegistry(0);       // nothing there yet: an empty list
  }
  void TearDown() override {
    freePushRegistry();
    OPL_wma_resetListeners();  // as a run's end does: the next test's home has a message store of its own
    OPL_file_finalize();
    unsetenv("VYLO_HOME");
    std::string command = "rm -rf '" + home_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }

  // The host path of a file in "File.basedir".
  std::string basePath(const std::string& name) const { return home_ + "/files/Mini SD/VYlo/JAR/" + name; }

  std::string listText() const {
    std::ifstream in(basePath("pushlist.txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void writeListText(const std::string& text) const {
    std::string command = "mkdir -p '" + home_ + "/files/Mini SD/VYlo/JAR'";
    ASSERT_EQ(system(command.c_str()), 0);
    std::ofstream out(basePath("pushlist.txt"), std::ios::binary);
    out << text;
  }

  // Every live entry's line, in list order.
  static std::string entryLines() {
    std::string lines;
    for (int32_t id : ams::pushListAll()) lines += ams::pushEntryOf(id)->line() + "\n";
    return lines;
  }

  std::string home_;
};

}  // namespace vylo::test
