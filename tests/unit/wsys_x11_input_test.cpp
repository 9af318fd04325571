// X events as the X11 front end reports them to the input sink, made up
// here without a server: keys through a core keyboard mapping, auto-repeat
// pairs, the pen in framebuffer coordinates, close and iconify.
#include "platform/wsys/x11_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vylo::wsys {
namespace {

// Feeds hand-made xcb events to X11Input and compares the sink calls that come out, written as
// short text lines. Events builds the list, and the fixture's run passes it to translate with the
// recording sink. Expected values rest on the fixture's scale of 2, its 240x320 screen and its
// small keyboard mapping. Between runs of one test only the recorded lines are cleared; the
// translator itself carries on, so the order of runs can matter.
class RecordingSink : public InputSink {
 public:
  std::vector<std::string> calls;

  void key(int32_t virtualKey, bool down) override { add("key %02x %s", virtualKey, down ? "down" : "up"); }
  void character(uint16_t ch) override { add("char %04x", ch); }
  void pen(PenAction action, int32_t x, int32_t y) override {
    add("pen %s %d %d", action == PenAction::kDown ? "down" : action == PenAction::kMove ? "move" : "up", x, y);
  }
  void rotate(int32_t degrees) override { add("rotate %d", degrees); }
  void close() override { add("close"); }
  void activate(bool active) override { add("activate %d", active ? 1 : 0); }

 private:
  template <typename... Args>
  void add(const char* format, Args... args) {
    char line[64];
    std::snprintf(line, sizeof line, format, args...);
    calls.push_back(line);
  }
};

using Calls = std::vector<std::string>;

// All of these lie within keycodes 8 to 127, the span of the fixture's mapping.
constexpr uint8_t kKey3 = 10, kKey8 = 17, kKeyA = 38, kReturn = 36, kF1 = 67, kUp = 111, kPad8 = 80, kShift = 50;
// Any two distinct numbers do, as no server hands out atoms here and they are only compared.
constexpr X11Atoms kAtoms{100, 101};

// Events as xcb hands them over (32 bytes and the full sequence number).
class Events {
 public:
  // The buffers were allocated as uint8_t arrays and must be freed as such, hence the cast back.
  ~Events() {
    for (auto* e : list) delete[] reinterpret_cast<uint8_t*>(e);
  }
  // state holds the modifiers as they were just before the event, as X reports them: pressing
  // Shift itself has state 0, releasing it has the Shift bit.
  Events& key(bool press, uint8_t keycode, uint32_t time, uint16_t state = 0) {
    auto* e = add<xcb_key_press_event_t>(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE);
    e->detail = keycode;
    e->time = time;
    e->state = state;
    return *this;
  }
  Events& button(bool press, uint8_t button, int16_t x, int16_t y) {
    auto* e = add<xcb_button_press_event_t>(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE);
    e->detail = button;
    e->event_x = x;
    e->event_y = y;
    return *this;
  }
  Events& motion(int16_t x, int16_t y) {
    auto* e = add<xcb_motion_notify_event_t>(XCB_MOTION_NOTIFY);
    e->event_x = x;
    e->event_y = y;
    return *this;
  }
  // With format 32 the data is read as 32-bit words, and the first one names the protocol.
  Events& protocol(xcb_atom_t type, xcb_atom_t what) {
    auto* e = add<xcb_client_message_event_t>(XCB_CLIENT_MESSAGE);
    e->format = 32;
    e->type = type;
    e->data.data32[0] = what;
    return *this;
  }
  // For events whose kind alone matters; their other fields stay zero.
  Events& plain(uint8_t kind) {
    add<xcb_generic_event_t>(kind);
    return *this;
  }

  std::vector<xcb_generic_event_t*> list;

 private:
  static constexpr size_t kSize = sizeof(xcb_generic_event_t);

  template <typename T>
  T* add(uint8_t kind) {
    // A larger event type would be written past the end of the buffer, so it must not compile.
    static_assert(sizeof(T) <= kSize);
    // The parentheses zero the buffer, so fields a builder does not set read as 0.
    auto* bytes = new uint8_t[kSize]();
    // The first byte of an X event is its type, whatever the struct.
    bytes[0] = kind;
    list.push_back(reinterpret_cast<xcb_generic_event_t*>(bytes));
    return reinterpret_cast<T*>(bytes);
  }
};

class X11InputTest : public ::testing::Test {
 protected:
  X11InputTest() : input(2, kAtoms) {
    // Two keysyms a keycode from keycode 8 on, like the server's reply.
    std::vector<uint32_t> syms(2 * 120, 0);
    // The pair for a keycode starts at (keycode - 8) * 2: kUp, 111, fills entries 206 and 207 of
    // 240. A keycode below 8 would index before the start.
    auto set = [&](uint8_t keycode, uint32_t plain, uint32_t shifted) {
      syms[(keycode - 8) * 2] = plain;
      syms[(keycode - 8) * 2 + 1] = shifted;
    };
    set(kKey3, '3', '#');
    set(kKey8, '8', '*');
    set(kKeyA, 'a', 'A');
    set(kReturn, 0xFF0D, 0);
    set(kF1, 0xFFBE, 0);
    set(kUp, 0xFF52, 0);
    set(kPad8, 0xFF97, 0xFFB8);  // KP_Up, KP_8
    set(kShift, 0xFFE1, 0);
    input.keymap().set(8, 2, syms);
    input.setScreenSize(240, 320);
  }

  Calls run(const Events& events) {
    sink.calls.clear();
    // The list goes over in one call, so that a release can be compared with the event after it.
    input.translate(events.list, &sink);
    return sink.calls;
  }

  X11Input input;
  RecordingSink sink;
};

TEST_F(X11InputTest, KeysMapThroughTheKeyboardMapping) {
  constexpr uint16_t kShiftState = XCB_MOD_MASK_SHIFT, kNumLock = XCB_MOD_MASK_2;
  // On the keypad, Num Lock selects the second keysym and Shift undoes that, so both together give
  // the arrow again. A plain 'a' is reported as a key, but a shifted one as a character.
  struct Case {
    uint8_t keycode;
    uint16_t state;
    const char* down;  // null: the key means nothing
  } cases[] = {
      {kUp, 0, "key 26 down"},       {kReturn, 0, "key 0d down"},   {kF1, 0, "key 70 down"},
      {kKey3, 0, "key 33 down"},     {kKey3, kShiftState, "key 78 down"},  // '#'
      {kKey8, kShiftState, "key 77 down"},                                 // '*'
      {kPad8, 0, "key 26 down"},     {kPad8, kNumLock, "key 38 down"}, {kPad8, kNumLock | kShiftState, "key 26 down"},
      {kKeyA, 0, "key 41 down"},     {kKeyA, kShiftState, "char 0041"}, {kShift, 0, nullptr},
      {7, 0, nullptr},  // below the mapping
  };
  for (const Case& c : cases) {
    // The times differ, so the press and release are not taken for auto-repeat.
    Calls calls = run(Events().key(true, c.keycode, 1, c.state).key(false, c.keycode, 2, c.state));
    Calls want;
    if (c.down != nullptr) {
      want.push_back(c.down);
      std::string up = c.down;
      // Swaps the last four letters, "down", for "up". A character has no release to report, so
      // its list stays at one line.
      if (up.rfind("key", 0) == 0) want.push_back(up.replace(up.size() - 4, 4, "up"));
    }
    EXPECT_EQ(calls, want) << int(c.keycode) << " state " << c.state;
  }
}

TEST_F(X11InputTest, AutoRepeatPairsAreRepeats) {
  // A release and press that share a time, as at 500 and 530, lose the release and report another
  // down. The pair at 600 and 601 differs by one, so both are reported.
  EXPECT_EQ(run(Events()
                    .key(true, kUp, 10)
                    .key(false, kUp, 500)
                    .key(true, kUp, 500)  // the server's auto-repeat
                    .key(false, kUp, 530)
                    .key(true, kUp, 530)
                    .key(false, kUp, 600)
                    .key(true, kUp, 601)  // pressed again by the user
                    .key(false, kUp, 700)),
            (Calls{"key 26 down", "key 26 down", "key 26 down", "key 26 up", "key 26 down", "key 26 up"}));
  // A repeated character is sent again, and its releases report nothing.
  EXPECT_EQ(run(Events()
                    .key(true, kKeyA, 10, XCB_MOD_MASK_SHIFT)
                    .key(false, kKeyA, 40, XCB_MOD_MASK_SHIFT)
                    .key(true, kKeyA, 40, XCB_MOD_MASK_SHIFT)
                    .key(false, kKeyA, 50, XCB_MOD_MASK_SHIFT)),
            (Calls{"char 0041", "char 0041"}));
}

TEST_F(X11InputTest, PairsNeedTheSameKeyAndTime) {
  Events e;
  e.key(false, kUp, 5).key(true, kUp, 5).key(true, kUp, 6).key(true, kF1, 5).key(false, kUp, 5);
  EXPECT_TRUE(x11IsAutoRepeatPair(e.list[0], e.list[1]));
  EXPECT_FALSE(x11IsAutoRepeatPair(e.list[0], e.list[2]));  // later
  EXPECT_FALSE(x11IsAutoRepeatPair(e.list[0], e.list[3]));  // another key
  EXPECT_FALSE(x11IsAutoRepeatPair(e.list[1], e.list[0]));  // press, then release
  // Two releases never pair, even with the same key and time.
  EXPECT_FALSE(x11IsAutoRepeatPair(e.list[0], e.list[4]));
  // The last event of a list has none after it.
  EXPECT_FALSE(x11IsAutoRepeatPair(e.list[0], nullptr));
}

TEST_F(X11InputTest, AReleaseIsTheKeyThatWentDown) {
  // Shift let go before '8': still '*' going up.
  EXPECT_EQ(run(Events()
                    .key(true, kShift, 1)
                    .key(true, kKey8, 2, XCB_MOD_MASK_SHIFT)
                    .key(false, kShift, 3, XCB_MOD_MASK_SHIFT)
                    .key(false, kKey8, 4)),
            (Calls{"key 77 down", "key 77 up"}));
}

TEST_F(X11InputTest, ButtonOneIsThePenInFramebufferCoordinates) {
  // Window coordinates are halved: 21, 41 becomes 10, 20, and 20, 40 falls on the same pixel, so
  // no move is reported. Button 3 is ignored. Clamping turns -3, 2000 into 0, 319, the edges of
  // the 240x320 screen.
  EXPECT_EQ(run(Events()
                    .motion(4, 4)  // no button: nothing
                    .button(true, 1, 21, 41)
                    .motion(20, 40)  // the same framebuffer pixel
                    .button(true, 3, 30, 30)
                    .motion(61, 81)
                    .button(false, 1, 61, 81)
                    .motion(70, 90)
                    .button(true, 1, -3, 2000)  // dragged in from outside: clamped
                    .button(false, 1, 479, 639)),
            (Calls{"pen down 10 20", "pen move 30 40", "pen up 30 40", "pen down 0 319", "pen up 239 319"}));
}

TEST_F(X11InputTest, CloseAndIconifyReachTheSink) {
  // Focus changes and a protocol other than wmDeleteWindow report nothing; unmapping and mapping
  // again switch the active state.
  EXPECT_EQ(run(Events()
                    .plain(XCB_MAP_NOTIFY)  // the first map: already active
                    .plain(XCB_FOCUS_OUT)
                    .plain(XCB_FOCUS_IN)
                    .protocol(kAtoms.wmProtocols, 999)
                    .protocol(kAtoms.wmProtocols, kAtoms.wmDeleteWindow)
                    .plain(XCB_UNMAP_NOTIFY)
                    .plain(XCB_MAP_NOTIFY)),
            (Calls{"close", "activate 0", "activate 1"}));
  sink.calls.clear();
  // Hiding reports the deactivation by itself. The unmap and map that follow change nothing while
  // hidden, so the next line comes only from showing it again.
  input.setHidden(true, &sink);
  Events unmapAndMap;
  unmapAndMap.plain(XCB_UNMAP_NOTIFY).plain(XCB_MAP_NOTIFY);
  input.translate(unmapAndMap.list, &sink);  // still hidden
  input.setHidden(false, &sink);
  EXPECT_EQ(sink.calls, (Calls{"activate 0", "activate 1"}));
}

}  // namespace
}  // namespace vylo::wsys
