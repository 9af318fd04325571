// The argument vector of the host and its own options.
#include <gtest/gtest.h>

#include "host/host_command_line.h"
#include "host/host_device.h"
#include "host/host_options.h"
#include "host/host_properties.h"

namespace vylo::host {
namespace {

using Args = std::vector<std::string>;

struct SplitCase {
  const char* line;
  Args expected;  // after "vylo.exe"
};

TEST(HostCommandLine, SplitsOnBlanksAndQuotes) {
  const SplitCase cases[] = {
      {"", {}},
      {"   \n ", {}},
      {"-run  app\nx", {"-run", "app", "x"}},
      {"\"C:\\My Suites\\a b.jad\" next", {"C:\\My Suites\\a b.jad", "next"}},
      {"a\"b c\"", {"a\"b", "c\""}},         // a quote inside a token is plain text
      {"\"\" x", {"", "x"}},                 // an empty quoted token is an argument
      {"x \"no closing quote", {"x"}},       // dropped without its closing quote
      {"\"a\"\"b\"", {"a", "b"}},            // a closing quote ends the token
      {"-Dk=\"v w\"", {"-Dk=\"v", "w\""}},   // no escapes, quotes only open tokens
  };
  // The program name comes first in every result, even for an empty line, so the table leaves it
  // out and it is put in front here.
  for (const SplitCase& c : cases) {
    Args expected{"vylo.exe"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(wince_commandLineToArgv(c.line), expected) << c.line;
  }
}

TEST(HostCommandLine, KeepsTwentyEntries) {
  std::string line;
  // The program name counts towards the twenty entries: t1 to t19 fill the rest, and t20 to t25
  // are dropped without an error.
  for (int i = 1; i <= 25; i++) line += "t" + std::to_string(i) + " ";
  Args args = wince_commandLineToArgv(line + "\"unterminated");
  ASSERT_EQ(args.size(), 20u);
  EXPECT_EQ(args[0], "vylo.exe");
  EXPECT_EQ(args[19], "t19");

  // The vector of the process follows the same limit, and its own path in entry 0 gives way to the
  // fixed name.
  const char* argv[25] = {"/usr/bin/vylo"};
  for (int i = 1; i < 25; i++) argv[i] = "x";
  Args process = argumentsOfProcess(25, argv);
  EXPECT_EQ(process.size(), 20u);
  EXPECT_EQ(process[0], "vylo.exe");
}

TEST(HostCommandLine, InstallUrlRule) {
  EXPECT_EQ(installUrl("wsp://host\\dir\\a.jad"), "http://host/dir/a.jad");
  EXPECT_EQ(installUrl("file:\\Storage Card\\a.jad"), "file:///Storage Card/a.jad");
  EXPECT_EQ(installUrl("http://h/a b -Dx=y"), "http://h/a b -Dx=y");  // stays one argument
}

// Properties are shared by the whole process, so they are cleared on both sides of each test.
class HostOptions : public ::testing::Test {
 protected:
  void SetUp() override { clearPropertiesForTests(); }
  void TearDown() override { clearPropertiesForTests(); }
  std::string property(const char* key) {
    const char* v = OPL_os_getProperty(key);
    // A std::string must not be built from a null pointer, so an unset key reads as "(null)".
    return v == nullptr ? "(null)" : v;
  }
};

// The setting starts at 1, so an expected 1 means the value was ignored. 100K is 102400 and is
// raised to 307200; 9M is 9437184 and is lowered to 8388608. 2047M still fits 32 signed bits and
// is clamped, while 4096M does not and is ignored. A bad value is still taken out of the arguments
// with its option.
TEST_F(HostOptions, HeapSizeIsClampedAndBadValuesIgnored) {
  struct Case {
    const char* value;
    int32_t expected;
  } cases[] = {
      {"100K", 307200}, {"9M", 8388608}, {"1m", 1048576}, {"400000", 400000}, {"0", 1},
      {"-5", 1}, {"12X", 1}, {"K", 1}, {"3000000000", 1}, {"4096M", 1}, {"2047M", 8388608},
  };
  for (const Case& c : cases) {
    int32_t setting = 1;
    Args kept = OPL_os_parseArguments({"vylo.exe", "-heapsize", c.value, "app"}, setting);
    EXPECT_EQ(setting, c.expected) << c.value;
    EXPECT_EQ(kept, Args{"app"}) << c.value;
  }
  int32_t setting = 1;
  EXPECT_EQ(OPL_os_parseArguments({"vylo.exe", "app", "-heapsize"}, setting), Args{"app"});
  EXPECT_EQ(setting, 1);
}

// A define splits at its first equals sign, so "-Da=b=c" gives "a" the value "b=c". One without a
// key, a value or an equals sign sets nothing, yet is removed from the arguments like the others.
TEST_F(HostOptions, DefinesSetPropertiesThatHideDefaults) {
  int32_t setting = 0;
  Args kept = OPL_os_parseArguments({"vylo.exe", "-Dmicroedition.platform=Other", "-Da=b=c", "-D=v", "-Dk=",
                                     "-Dnoequals", "-help", "-run", "x"},
                                    setting);
  EXPECT_EQ(kept, (Args{"-run", "x"}));
  EXPECT_EQ(property("microedition.platform"), "Other");
  EXPECT_EQ(property("a"), "b=c");
  EXPECT_EQ(property("k"), "(null)");
  EXPECT_EQ(property(""), "(null)");
  EXPECT_EQ(property("com.vylo.ams.Main.manager"), "com.vylo.ams.Manager");
}

TEST_F(HostOptions, TestRunnerAndOrientation) {
  int32_t setting = 0;
  Args kept = OPL_os_parseArguments({"vylo.exe", "-tck", "http://t/", "-orientation", "90", "-tck1"}, setting);
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(property("TCKRunnerMIDP.URL"), "http://t/");
  EXPECT_EQ(property("com.vylo.ams.Main.manager"), "com.vylo.ams.TCKRunner");
  EXPECT_EQ(property("TCKRunnerMIDP.single"), "1");
  EXPECT_EQ(wince_getOrientation(), 90);
  // 45 is not accepted and leaves the 90 of the earlier call, which also shows that the
  // orientation outlives a parse; it is therefore set back to 0 at the end.
  OPL_os_parseArguments({"vylo.exe", "-orientation", "45"}, setting);
  EXPECT_EQ(wince_getOrientation(), 90);
  wince_setOrientation(0);
}

}  // namespace
}  // namespace vylo::host
