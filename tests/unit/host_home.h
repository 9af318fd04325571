// A fresh runtime home directory for a host test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vylo::testing {

class ScratchHome {
 public:
  ScratchHome() {
    char pattern[] = "/tmp/vylo-home-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    path_ = made != nullptr ? made : "";
    setenv("VYLO_HOME", path_.c_str(), 1);
  }
  ~ScratchHome() {
    unsetenv("VYLO_HOME");
    if (!path_.empty()) (void)!std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vylo::testing
