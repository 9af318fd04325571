// A fresh runtime home directory for a host test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vylo::testing {

// A new directory "STEM-XXXXXX" under $TMPDIR (ctest points it at memory
// where it can) or /tmp; "" when none could be made.
inline std::string makeScratchDir(const char* stem) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
  const char* made = mkdtemp(pattern.data());
  return made != nullptr ? made : "";
}

class ScratchHome {
 public:
  ScratchHome() {
    path_ = makeScratchDir("vylo-home");
    EXPECT_NE(path_, "");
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
