// The headless input script: the parser on a table of lines, the player on
// a recording sink and recording host actions, "idle" and its time-out, and
// the display settings.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/headless_front_end.h"
#include "platform/wsys/headless_idle.h"
#include "platform/wsys/input_script.h"
#include "platform/wsys/input_script_player.h"
#include "tests/unit/host_home.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::wsys {
namespace {

// The digit count is a minimum without the prefix: with 2, the value 9 gives 0x09 and 0x2039 keeps
// its four digits.
std::string hex(int32_t v, int32_t digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, static_cast<unsigned>(v));
  return text;
}

// Whatever is neither down nor move is named "up".
const char* penName(PenAction a) { return a == PenAction::kDown ? "down" : a == PenAction::kMove ? "move" : "up"; }

// Every call as one line.
class RecordingSink : public InputSink {
 public:
  void key(int32_t virtualKey, bool down) override { add("key " + hex(virtualKey, 2) + (down ? " down" : " up")); }
  void character(uint16_t ch) override { add("char " + hex(ch, 2)); }
  void pen(PenAction action, int32_t x, int32_t y) override {
    add(std::string("pen ") + penName(action) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void rotate(int32_t degrees) override { add("rotate " + std::to_string(degrees)); }
  void close() override { add("close"); }
  void activate(bool active) override { add(active ? "activate" : "deactivate"); }

  // Input can arrive from the thread of a front end while the test's thread reads, so both sides
  // take the lock. Each call adds one whole line, which keeps the order of calls visible.
  void add(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock_);
    log_ += line + "\n";
  }
  // The log is copied while the lock is held, so the caller's string is not affected by later
  // calls.
  std::string log() {
    std::lock_guard<std::mutex> hold(lock_);
    return log_;
  }

 private:
  std::mutex lock_;
  std::string log_;
};

// Installs a recording sink for one test.
class WsysInputScript : public ::testing::Test {
 protected:
  // The installed pointer refers to a member of this fixture, so it must be taken out again before
  // the fixture is destroyed.
  void SetUp() override { setInputSink(&sink_); }
  void TearDown() override {
    setInputSink(nullptr);
    vylo::testing::restoreUsualScreen();  // a front end started here sized the screen
  }
  RecordingSink sink_;
};

// The file is read in binary mode so that line ends are compared byte for byte. A file that cannot
// be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Turns a parse result into one comparable string. Operations appear as their enum numbers, so
// reordering ScriptOp changes the expected texts: "pen move 3 -4" becomes "4 0 move 3,-4". An
// error replaces the whole list, even when earlier lines were good.
std::string describe(const ParsedScript& script) {
  if (!script.error.empty()) return "error: " + script.error;
  std::string out;
  for (const ScriptCommand& c : script.commands) {
    if (!out.empty()) out += "; ";
    out += std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.value);
    if (c.op == ScriptOp::kPen) out += std::string(" ") + penName(c.pen) + " " + std::to_string(c.x) + "," + std::to_string(c.y);
    if (c.op == ScriptOp::kShot) out += " [" + c.path + "]";
  }
  return out;
}

TEST(WsysInputScriptParser, ReadsEachFormAndNamesTheBadLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"key left", "0 37"},
      {"keydown 9", "1 57"},
      {"key a\nkeyup z", "0 65; 2 90"},
      {"keyup soft2", "2 113"},
      {"key call\nkey end", "0 114; 0 115"},
      {"char x", "3 120"},
      {"char  ", "3 32"},
      {"char \xE2\x82\xAC", "3 8364"},
      {"pen move 3 -4", "4 0 move 3,-4"},
      {"rotate 270", "5 270"},
      {"wait 0", "6 0"},
      {"idle", "7 0"},
      {"shot out dir/a b.png  ", "8 0 [out dir/a b.png]"},
      {"close", "9 0"},
      {"runlevel 0\nrunlevel 1\nrunlevel 3", "10 0; 10 1; 10 3"},
      {"sysevent 0x39\nsysevent 0x1039\nsysevent 0x2039", "11 57; 11 4153; 11 8249"},
      {"\n# a comment\n\n   \r\nclose\r", "9 0"},
      {"key left\njump 3", "error: line 2: unknown command \"jump\""},
      {"KEY left", "error: line 1: unknown command \"KEY\""},
      {"key", "error: line 1: key: expected \"key NAME\""},
      {"key home", "error: line 1: key: unknown key \"home\" (left right up down select soft1 soft2 call end back 0-9 a-z star pound shift action)"},
      {"key 10", "error: line 1: key: unknown key \"10\" (left right up down select soft1 soft2 call end back 0-9 a-z star pound shift action)"},
      {"char ab", "error: line 1: char: expected \"char C\" with one character"},
      {"char", "error: line 1: char: expected \"char C\" with one character"},
      {"char \xF0\x9F\x98\x80", "error: line 1: char: expected \"char C\" with one character"},
      {"pen tap 1 2", "error: line 1: pen: expected \"pen down|move|up X Y\""},
      {"pen up 1", "error: line 1: pen: expected \"pen down|move|up X Y\""},
      {"pen up 1 2x", "error: line 1: pen: expected \"pen down|move|up X Y\""},
      {"rotate 45", "error: line 1: rotate: expected \"rotate 0|90|180|270\""},
      {"rotate 360", "error: line 1: rotate: expected \"rotate 0|90|180|270\""},
      {"wait -1", "error: line 1: wait: expected \"wait MILLISECONDS\""},
      {"wait 99999999999", "error: line 1: wait: expected \"wait MILLISECONDS\""},
      {"idle now", "error: line 1: idle: expected \"idle\""},
      {"shot", "error: line 1: shot: expected \"shot FILE.png\""},
      {"close\n\nclose please", "error: line 3: close: expected \"close\""},
      {"runlevel 2", "error: line 1: runlevel: expected \"runlevel 0|1|3\""},
      {"runlevel 4", "error: line 1: runlevel: expected \"runlevel 0|1|3\""},
      {"runlevel", "error: line 1: runlevel: expected \"runlevel 0|1|3\""},
      {"runlevel 1 3", "error: line 1: runlevel: expected \"runlevel 0|1|3\""},
      {"sysevent 57", "error: line 1: sysevent: expected \"sysevent 0x39|0x1039|0x2039\""},
      {"sysevent 0x69", "error: line 1: sysevent: expected \"sysevent 0x39|0x1039|0x2039\""},
      {"sysevent 0x039", "error: line 1: sysevent: expected \"sysevent 0x39|0x1039|0x2039\""},
      {"sysevent", "error: line 1: sysevent: expected \"sysevent 0x39|0x1039|0x2039\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(describe(parseInputScript(text)), expected) << text;
}

TEST_F(WsysInputScript, ScriptPlaysTheExpectedCallsIntoTheSink) {
  const ParsedScript script = parseInputScript(fileText(VYLO_WSYS_FIXTURES "/scripted_input.script"));
  ASSERT_EQ(script.error, "");
  ScriptPlayerHooks hooks;
  // The screen shot is written into the same log as the input, so the expected file also checks
  // its place in the order. Returning an empty string tells the player that the shot succeeded.
  hooks.shot = [this](const std::string& path) {
    sink_.add("shot " + path);
    return std::string();
  };
  InputScriptPlayer player(hooks);
  // The steady clock cannot be set back, so a change of the system time during the test does not
  // disturb the measured wait.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(player.play(script.commands), "");
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(30)) << "the wait";
  EXPECT_EQ(sink_.log(), fileText(VYLO_WSYS_FIXTURES "/scripted_input.expected"));
}

TEST_F(WsysInputScript, IdleWaitsForTheProbeAndFailsAfterItsTimeOut) {
  const ParsedScript script = parseInputScript("key 1\nidle\nkey 2\n");
  ScriptPlayerHooks never;
  // This probe never becomes idle. The reason it stores must reappear in the player's error,
  // together with the time-out and the line of the "idle" command.
  never.idle = [](std::string* busy) {
    *busy = "the VM waits for a time (a timer or an animation runs)";
    return false;
  };
  never.idleTimeoutMs = 50;
  EXPECT_EQ(InputScriptPlayer(never).play(script.commands),
            "line 2: idle: still busy after 50 ms: the VM waits for a time (a timer or an animation runs). An "
            "application that never goes idle (a running Timer or animation) needs \"wait MILLISECONDS\" instead");
  // Only the key before "idle" was sent: a failed command ends the script, so "key 2" never
  // reaches the sink.
  EXPECT_EQ(sink_.log(), "key 0x31 down\nkey 0x31 up\n");

  int polls = 0;
  ScriptPlayerHooks third;
  // The third answer is yes. A count of exactly 3 shows that the player keeps asking after a no
  // and stops at the first yes.
  third.idle = [&polls](std::string*) { return ++polls == 3; };
  EXPECT_EQ(InputScriptPlayer(third).play(script.commands), "");
  EXPECT_EQ(polls, 3);
}

// The host's lines go to the host actions, in the script's order among the
// input; the player's own actions win over the installed ones, and without
// any the line fails, naming itself.
TEST_F(WsysInputScript, HostLinesReachTheHostActionsInOrder) {
  const ParsedScript script = parseInputScript("key 1\nrunlevel 1\nsysevent 0x39\nrunlevel 3\nsysevent 0x2039\nrunlevel 0\n");
  ASSERT_EQ(script.error, "");
  ScriptHostActions installed;
  // The installed actions write to the sink's log, which puts host lines and key events in one
  // sequence that can be compared as a whole.
  installed.setRunLevel = [this](int32_t level) { sink_.add("installed runlevel " + std::to_string(level)); };
  installed.postSystemEvent = [this](int32_t code) { sink_.add("installed sysevent " + hex(code, 2)); };
  setScriptHostActions(installed);
  EXPECT_EQ(InputScriptPlayer(ScriptPlayerHooks{}).play(script.commands), "");
  EXPECT_EQ(sink_.log(),
            "key 0x31 down\nkey 0x31 up\ninstalled runlevel 1\ninstalled sysevent 0x39\ninstalled runlevel 3\n"
            "installed sysevent 0x2039\ninstalled runlevel 0\n");

  std::string heard;
  ScriptPlayerHooks own;
  // Only the run level has an action of the player's own. The choice is made for each action
  // separately, so the system event still goes to the installed one.
  own.host.setRunLevel = [&heard](int32_t level) { heard += "own runlevel " + std::to_string(level) + "\n"; };
  installed.postSystemEvent = [&heard](int32_t code) { heard += "installed sysevent " + hex(code, 2) + "\n"; };
  setScriptHostActions(installed);
  EXPECT_EQ(InputScriptPlayer(own).play(parseInputScript("runlevel 3\nsysevent 0x1039\n").commands), "");
  EXPECT_EQ(heard, "own runlevel 3\ninstalled sysevent 0x1039\n");

  // Empty actions stand for a run without a host. They also remove the lambdas that refer to this
  // test's locals, which must not stay installed after it returns.
  setScriptHostActions(ScriptHostActions{});
  EXPECT_EQ(InputScriptPlayer(ScriptPlayerHooks{}).play(parseInputScript("key 2\nrunlevel 1\nkey 3").commands),
            "line 2: runlevel: no host runs to take it");
  EXPECT_EQ(InputScriptPlayer(ScriptPlayerHooks{}).play(parseInputScript("sysevent 0x39").commands),
            "line 1: sysevent: no host runs to take it");
}

// The first field is null for idle and otherwise the reason for being busy. The second is the
// owner's mark, which differs once the owner has worked; a constant 7 means nothing ran between
// two looks.
IdleAnswer yes() { return {nullptr, 7}; }
IdleAnswer no() { return {"the VM is running", 0}; }

TEST(WsysIdleProbes, IdleOnlyWhenEveryInstalledProbeSaysSo) {
  std::string busy;
  // This holds only if no probe is left over from another test, which is why the tests here remove
  // both of theirs at the end.
  EXPECT_FALSE(systemIdle(&busy)) << "nothing installed";
  EXPECT_EQ(busy, "nothing reports on the system");
  setIdleProbe(IdleProbeOwner::kWindowSystem, yes);
  // One idle owner is enough while it is the only one installed. As soon as the host's probe says
  // no, its reason becomes the answer for the whole system.
  EXPECT_TRUE(systemIdle());
  setIdleProbe(IdleProbeOwner::kHost, no);
  EXPECT_FALSE(systemIdle(&busy));
  EXPECT_EQ(busy, "the VM is running");
  setIdleProbe(IdleProbeOwner::kHost, yes);
  EXPECT_TRUE(systemIdle());
  setIdleProbe(IdleProbeOwner::kWindowSystem, nullptr);
  setIdleProbe(IdleProbeOwner::kHost, nullptr);
}

// The host is asked after the window system: a VM that worked, handed the
// window system a repaint and went back to sleep between the questions
// answers idle both times, but its mark has moved on: not idle.
std::atomic<int> hostAnswers{0};
// The count rises with each call, so two looks see marks such as 1 and 2 although both answers
// claim to be idle.
IdleAnswer sleptAgainEachTime() { return {nullptr, static_cast<uint64_t>(++hostAnswers)}; }
IdleAnswer sameSleep() { return {nullptr, 3}; }

TEST(WsysIdleProbes, AnOwnerThatWorkedBetweenTwoLooksIsNotIdle) {
  std::string busy;
  setIdleProbe(IdleProbeOwner::kWindowSystem, yes);
  setIdleProbe(IdleProbeOwner::kHost, sleptAgainEachTime);
  EXPECT_FALSE(systemIdle(&busy));
  EXPECT_EQ(busy, "work ran between two looks");
  // Only the host's probe is exchanged. With a mark that stays at 3 the same question now gets a
  // yes, so the moving mark alone caused the refusal.
  setIdleProbe(IdleProbeOwner::kHost, sameSleep);
  EXPECT_TRUE(systemIdle());
  setIdleProbe(IdleProbeOwner::kWindowSystem, nullptr);
  setIdleProbe(IdleProbeOwner::kHost, nullptr);
}

TEST_F(WsysInputScript, HeadlessFrontEndPlaysTheScriptOnItsThreadAndRejectsBadScripts) {
  vylo::testing::ScratchHome home;
  const std::string good = home.path() + "/good.script";
  // The temporary stream is closed at the end of the statement, so the script is completely on
  // disk before the front end reads it.
  std::ofstream(good) << "key up\nshot " << home.path() << "/s.png\n";
  DisplaySettings settings;
  settings.width = 480;
  settings.height = 640;
  settings.inputScript = good;
  HeadlessFrontEnd frontEnd;
  std::string error;
  // The start value differs from the empty string that reports success, so the check below also
  // proves that the callback ran.
  std::string ended = "not called";
  ASSERT_TRUE(frontEnd.start(settings, [&ended](const std::string& e) { ended = e; }, &error)) << error;
  // The short script may already have run out here, so the refusal must not depend on it still
  // playing.
  EXPECT_FALSE(frontEnd.start(settings, nullptr, &error));
  EXPECT_EQ(error, "the headless front end is already playing a script");
  // Waiting comes before looking at the callback's result, the log and the picture, since all
  // three are produced while the script plays.
  EXPECT_EQ(frontEnd.waitForScript(), "");
  EXPECT_EQ(ended, "");
  EXPECT_EQ(sink_.log(), "key 0x26 down\nkey 0x26 up\n");
  EXPECT_EQ(Framebuffer::screen().width(), 480);
  EXPECT_TRUE(std::ifstream(home.path() + "/s.png").good());

  const std::string bad = home.path() + "/bad.script";
  std::ofstream(bad) << "key up\nkey up down\n";
  settings.inputScript = bad;
  HeadlessFrontEnd rejecting;
  EXPECT_FALSE(rejecting.start(settings, nullptr, &error));
  EXPECT_EQ(error, "input script " + bad + ": line 2: key: expected \"key NAME\"");
  settings.inputScript = home.path() + "/missing.script";
  // The same object is used after a refused start. It reports the unreadable file and not a script
  // in progress, so a failed start leaves it free to try again.
  EXPECT_FALSE(rejecting.start(settings, nullptr, &error));
  EXPECT_EQ(error, "input script " + settings.inputScript + ": cannot be read");

  const std::string failing = home.path() + "/failing.script";
  std::ofstream(failing) << "shot /nonexistent-dir/x.png\n";
  settings.inputScript = failing;
  HeadlessFrontEnd failingFrontEnd;
  // The line parses well, so starting succeeds. The missing directory shows only when the shot is
  // taken, and the error then comes from waitForScript with the script's path and line in front.
  ASSERT_TRUE(failingFrontEnd.start(settings, nullptr, &error));
  EXPECT_EQ(failingFrontEnd.waitForScript(),
            "input script " + failing + ": line 1: cannot write /nonexistent-dir/x.png: No such file or directory");
}

TEST(WsysDisplaySettings, ReadFromTheEnvironmentWithClearErrors) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* expected;  // width height scale headless script timeout | error
  };
  // Each variable is judged by itself. A bad value leaves the default in place and adds a message,
  // and several messages are joined with "; ", so "0x640" and scale "9" are both reported while
  // the size stays 240 x 320 and the scale 2.
  const Case cases[] = {
      {{}, "240 320 2 0 [] 10000 |"},
      {{{"VYLO_SCREEN", "480x640"}, {"VYLO_SCALE", "1"}, {"VYLO_HEADLESS", "1"}, {"VYLO_INPUT_SCRIPT", "a.txt"},
        {"VYLO_IDLE_TIMEOUT_MS", "2500"}},
       "480 640 1 1 [a.txt] 2500 |"},
      {{{"VYLO_SCREEN", "480 x 640"}},
       "240 320 2 0 [] 10000 |VYLO_SCREEN: expected WIDTHxHEIGHT (sides 1..4096), got \"480 x 640\""},
      {{{"VYLO_SCREEN", "0x640"}, {"VYLO_SCALE", "9"}},
       "240 320 2 0 [] 10000 |VYLO_SCREEN: expected WIDTHxHEIGHT (sides 1..4096), got \"0x640\"; "
       "VYLO_SCALE: expected 1..8, got \"9\""},
      {{{"VYLO_HEADLESS", "yes"}, {"VYLO_IDLE_TIMEOUT_MS", "-5"}},
       "240 320 2 0 [] 10000 |VYLO_HEADLESS: expected 1 or 0, got \"yes\"; "
       "VYLO_IDLE_TIMEOUT_MS: expected milliseconds, got \"-5\""},
  };
  for (const Case& c : cases) {
    std::string error;
    // The lookup stands in for the process environment, which the test therefore need not change.
    // Null means unset; the other pointers refer to strings in the case table, which outlives the
    // call.
    const DisplaySettings s = displaySettingsFromEnvironment(&error, [&c](const char* name) -> const char* {
      auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    });
    std::ostringstream got;
    got << s.width << " " << s.height << " " << s.scale << " " << s.headless << " [" << s.inputScript << "] "
        << s.idleTimeoutMs << " |" << error;
    EXPECT_EQ(got.str(), c.expected);
  }
  // A null and an empty second argument both lead to headless mode, and ":1" does not. The setting
  // overrides this, as the last check shows with ":1" and headless forced.
  EXPECT_TRUE(useHeadless(DisplaySettings{}, nullptr));
  EXPECT_TRUE(useHeadless(DisplaySettings{}, ""));
  EXPECT_FALSE(useHeadless(DisplaySettings{}, ":1"));
  DisplaySettings forced;
  forced.headless = true;
  EXPECT_TRUE(useHeadless(forced, ":1"));
}

}  // namespace
}  // namespace vylo::wsys
