// Modal dialogs: the loop and its result, the owner disabled meanwhile, Done
// and Back, nested dialogs, and the drawn message box answered by soft keys.
// The dialog runs on the test thread; a "user" thread waits for it and acts
// through the input sink, as a front end would.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/wsys/dialog.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/input.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/menu.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/png_writer.h"
#include "platform/wsys/shell.h"
#include "tests/unit/host_home.h"
#include "tests/unit/wsys_png_reader.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

// Runs modal dialogs and message boxes on the test thread, which blocks in the call until
// something ends the box. Where input is needed, a second thread waits for the window, sends keys
// or pen taps, and is joined once the call has returned. Dialog procedures publish their window in
// shownDialog, while drawn message boxes are found among the desktop's children. The value
// returned by the blocking call is the main result, and the owner's message log shows whether
// input leaked through to it.
constexpr int32_t kTestTemplate = 900;

// Written on the dialog's thread and read on the user's, hence atomic. Nothing clears it when a
// dialog ends, so set it to null before waiting for another one.
std::atomic<HWND> shownDialog{nullptr};  // set by the procedures below on WM_INITDIALOG

// Waits (at most 30 s) until cond holds and the queues are quiet.
bool awaitQuiet(const std::function<bool()>& cond) {
  for (int i = 0; i < 30000; ++i) {
    // Both must hold in the same pass: a window can be visible while messages for it are still
    // queued, and a shot or key would then come too early.
    if (cond() && wsysQueuesIdle()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Gives null after the timeout, which the user threads check before touching the window.
HWND awaitDialog() {
  bool up = awaitQuiet([] { return shownDialog.load() != nullptr && IsWindowVisible(shownDialog.load()); });
  return up ? shownDialog.load() : nullptr;
}

// Does not wait for the key's effect; a caller that needs it before the next key must poll for
// idle queues.
void press(int32_t key) {
  inputSink()->key(key, true);
  inputSink()->key(key, false);
}

// Takes screen coordinates, not coordinates within a window.
void tap(Point p) {
  inputSink()->pen(PenAction::kDown, p.x, p.y);
  inputSink()->pen(PenAction::kUp, p.x, p.y);
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector and no failure here, so a missing golden
  // has to show up as a decoding error.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The screen equals the golden PNG; VYLO_SHOT_DIR keeps the shot for review.
void expectScreenEqualsGolden(const char* name) {
  ScratchHome home;
  const char* keep = std::getenv("VYLO_SHOT_DIR");
  const std::string shot = (keep != nullptr ? std::string(keep) : home.path()) + "/" + name;
  ASSERT_TRUE(wsys_saveScreenPNG(shot.c_str()));
  const wsys::testing::DecodedPNG got = wsys::testing::decodePNG(fileBytes(shot));
  const wsys::testing::DecodedPNG golden = wsys::testing::decodePNG(fileBytes(std::string(VYLO_WSYS_FIXTURES "/") + name));
  ASSERT_EQ(golden.error, "") << name;
  // The sizes must agree before the loop, which uses offsets from one image to index the other.
  ASSERT_EQ(got.width, golden.width);
  ASSERT_EQ(got.height, golden.height);
  // Three bytes make a pixel. In an image 240 wide, i = 1446 is pixel 482, reported as x=2 y=2.
  for (size_t i = 0; i < got.rgb.size(); i += 3) {
    const size_t pixel = i / 3;
    ASSERT_TRUE(std::equal(&got.rgb[i], &got.rgb[i] + 3, &golden.rgb[i]))
        << name << ": first difference at x=" << pixel % got.width << " y=" << pixel / got.width;
  }
}

// The owner: a white window on the work area with a soft-key bar of its own.
struct Owner {
  MessageLog log;
  Behaviour behaviour{&log, [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                        if (msg != WM_PAINT) return std::nullopt;
                        PAINTSTRUCT ps;
                        // The BeginPaint and EndPaint pair also marks the window as painted;
                        // without it WM_PAINT would keep coming back.
                        HDC dc = BeginPaint(hwnd, &ps);
                        RECT r;
                        GetClientRect(hwnd, &r);
                        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                        EndPaint(hwnd, &ps);
                        return 0;
                      }};
  HWND hwnd;
  Owner() {
    installWindowInput();
    // The window is given the address of behaviour, so an Owner must stay where it is for as long
    // as the window lives.
    hwnd = CreateWindow(testClassName(), u"Owner", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, nullptr,
                        nullptr, nullptr, &behaviour);
    SHMENUBARINFO info;
    info.hwndParent = hwnd;
    info.nToolBarId = 129;
    EXPECT_TRUE(SHCreateMenuBar(&info));
    SetFocus(hwnd);
    // The variable outlives a test, so a window from an earlier one could still be in it.
    shownDialog = nullptr;
  }
  ~Owner() {
    // Destroyed here, while the log and behaviour it uses still exist; members go only after this
    // body.
    DestroyWindow(hwnd);
    vylo::testing::endThisThreadsShell();  // its bar started the shell here
  }
};

// A shell dialog like the choice group's popup: full screen with Done, an
// empty bar, and a grey block standing for its content. lParam: the nested
// template to open on WM_COMMAND 50, if any.
INT_PTR shellDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      SHINITDLGINFO init;
      init.hDlg = hwnd;
      init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
      EXPECT_TRUE(SHInitDialog(&init));
      SHMENUBARINFO bar;
      bar.hwndParent = hwnd;
      bar.dwFlags = SHCMBF_EMPTYBAR;
      EXPECT_TRUE(SHCreateMenuBar(&bar));
      // Kept with the window because WM_COMMAND arrives later with an lParam of its own.
      SetWindowLong(hwnd, DWL_USER, lParam);
      // Published last, so the user thread cannot see the window before its Done button and bar
      // are set up.
      shownDialog = hwnd;
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r{10, 10, 60, 40};
      HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
      FillRect(dc, &r, grey);
      // This brush was created here and must be deleted, unlike the owner's stock brush.
      DeleteObject(grey);
      EndPaint(hwnd, &ps);
      return 1;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == 50) {
        HWND self = hwnd;
        // Blocks inside this WM_COMMAND while the nested dialog runs its own loop through this
        // same procedure.
        INT_PTR inner = DialogBox(nullptr, MAKEINTRESOURCE(GetWindowLong(hwnd, DWL_USER)), hwnd, shellDialogProc);
        EXPECT_TRUE(IsWindowEnabled(self)) << "the nested dialog gave its owner back enabled";
        // The nested dialog put its own window here, and that window is gone now.
        shownDialog = self;
        // The offset proves the result passed through both dialogs: Back in the inner one gives
        // 1000 + IDCANCEL = 1002.
        EndDialog(hwnd, 1000 + inner);
        return 1;
      }
      return 0;  // IDOK and IDCANCEL end it by default
    default:
      return 0;
  }
}

void registerShellDialog() {
  DialogTemplate t;
  t.caption = u"Choose";
  ASSERT_TRUE(RegisterDialogTemplate(kTestTemplate, t));
}

TEST(WsysDialog, EndDialogGivesTheResultAndTheOwnerComesBackEnabled) {
  Owner owner;
  DialogTemplate t;
  t.caption = u"Ends";
  // Static because proc must convert to a plain function pointer and so cannot capture locals.
  static std::atomic<bool> ownerWasDisabled{false};
  static HWND ownerWindow;
  ownerWindow = owner.hwnd;
  auto proc = [](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> INT_PTR {
    if (msg == WM_INITDIALOG) {
      EXPECT_EQ(lParam, 77);
      // Posted so that the dialog ends from within its modal loop, not while it is still being
      // initialised.
      PostMessage(hwnd, WM_APP + 1, 0, 0);
      return 1;
    }
    if (msg == WM_APP + 1) {
      ownerWasDisabled = !IsWindowEnabled(ownerWindow);
      EndDialog(hwnd, 42);
      return 1;
    }
    return 0;
  };
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, owner.hwnd, proc, 77), 42);
  EXPECT_TRUE(ownerWasDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
  EXPECT_EQ(GetFocus(), owner.hwnd);
  auto activations = owner.log.of(owner.hwnd, {WM_ACTIVATE});
  ASSERT_EQ(activations.size(), 2u) << "the owner lost and regained the activation to the dialog";
  EXPECT_EQ(activations[0].wParam, WA_INACTIVE);
  EXPECT_EQ(activations[1].wParam, WA_ACTIVE);
  // Each activation message names the other window involved, here the dialog both times.
  EXPECT_EQ(activations[0].lParam, activations[1].lParam);
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(activations[0].lParam))) << "the dialog is gone";
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(kTestTemplate + 1), owner.hwnd, proc), -1) << "unknown template";
  EXPECT_EQ(DialogBox(nullptr, u"named", owner.hwnd, proc), -1) << "templates have numbers";
}

TEST(WsysDialog, DoneGivesOkBackGivesCancelAndTheOwnerTakesNoInput) {
  Owner owner;
  registerShellDialog();
  struct Case {
    const char* what;
    std::function<void(HWND)> act;
    INT_PTR result;
  };
  const Case cases[] = {
      {"Done in the top bar", [](HWND) { tap(Point{GetSystemMetrics(SM_CXSCREEN) - 5, 5}); }, IDOK},
      {"Back", [](HWND) { press(vk::kBack); }, IDCANCEL},
      {"Back as the handset's Escape", [](HWND) { press(vk::kEscape); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    // Without this, awaitDialog could take the previous case's window for the new one.
    shownDialog = nullptr;
    owner.log.clear();
    std::thread user([&] {
      HWND dialog = awaitDialog();
      ASSERT_NE(dialog, nullptr) << c.what;
      RECT r;
      GetWindowRect(dialog, &r);
      Rect area = workArea();
      EXPECT_EQ(r, (Rect{area.left, area.top, area.right, area.bottom - shellBarHeight()})) << "full screen";
      EXPECT_TRUE(hasDoneButton(dialog));
      // The input that must have no effect goes first, since the case's own act ends the dialog.
      press(vk::kF1);  // the empty bar's keys do nothing
      tap(Point{area.left + 5, area.top + 5});  // lands on the dialog, not the owner below
      c.act(dialog);
    });
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(kTestTemplate), owner.hwnd, shellDialogProc), c.result)
        << c.what;
    user.join();
    EXPECT_TRUE(owner.log.of(owner.hwnd, {WM_COMMAND, WM_KEYDOWN, WM_LBUTTONDOWN}).empty()) << c.what;
  }
}

TEST(WsysDialog, NestedDialogReturnsToItsOwnerEnabled) {
  Owner owner;
  registerShellDialog();
  std::thread user([] {
    HWND outer = awaitDialog();
    ASSERT_NE(outer, nullptr);
    // Cleared before the post, or the next wait would return the outer dialog at once.
    shownDialog = nullptr;
    // Posted, not sent: a send would hold this thread until the inner dialog ended, and only this
    // thread's Back ends it.
    PostMessage(outer, WM_COMMAND, 50, 0);
    HWND inner = awaitDialog();
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, outer);
    EXPECT_FALSE(IsWindowEnabled(outer));
    press(vk::kBack);  // ends the inner one only
  });
  // The last argument makes the dialog open its own template, 900, as the nested one.
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kTestTemplate), owner.hwnd, shellDialogProc, kTestTemplate),
            1000 + IDCANCEL);
  user.join();
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
}

TEST(WsysDialog, ShotOfAFullScreenDialogWithDoneAndAnEmptyBar) {
  Owner owner;
  registerShellDialog();
  std::thread user([] {
    ASSERT_NE(awaitDialog(), nullptr);
    // A failed comparison returns only from the helper, so Back is still pressed and the test
    // thread is released.
    expectScreenEqualsGolden("dialog_full_screen.png");
    press(vk::kBack);
  });
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(kTestTemplate), owner.hwnd, shellDialogProc), IDCANCEL);
  user.join();
}

// The drawn box's window once it is shown and painted.
HWND awaitMessageBox() {
  HWND found = nullptr;
  awaitQuiet([&] {
    // Walks the top-level windows afresh on every poll, as the box may not exist yet.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
      if (isDialogWindow(w) && IsWindowVisible(w)) {
        found = w;
        return true;
      }
    return false;
  });
  return found;
}

TEST(WsysDialog, DrawnMessageBoxesAnswerBySoftKeysEnterAndBack) {
  Owner owner;
  // A setting that outlasts the test, so it is put back at the end; undrawn boxes answer at once
  // with their default button.
  setMessageBoxesDrawn(true);
  struct Case {
    UINT type;
    std::vector<int32_t> keys;
    int32_t answer;
  };
  // F1 presses the left soft key and F2 the right. Back answers No without a Cancel button, Cancel
  // with one, and OK when that is the only button.
  const Case cases[] = {
      {MB_YESNO | MB_ICONQUESTION, {vk::kF1}, IDYES},
      {MB_YESNO, {vk::kF2}, IDNO},
      {MB_YESNO, {vk::kBack}, IDNO},
      {MB_OKCANCEL | MB_DEFBUTTON2, {vk::kReturn}, IDCANCEL},
      {MB_OK, {vk::kF2, vk::kBack}, IDOK},  // no right button: the key does nothing
      {MB_YESNOCANCEL, {vk::kF2, vk::kDown, vk::kReturn}, IDCANCEL},  // the right key's menu: No, Cancel
      {MB_YESNOCANCEL, {vk::kBack}, IDCANCEL},
  };
  for (const Case& c : cases) {
    std::thread user([&] {
      HWND box = awaitMessageBox();
      ASSERT_NE(box, nullptr);
      for (int32_t key : c.keys) {
        // The wait below also stops when the box is gone, as the last key closes it.
        press(key);
        // Each key's effect shows before the next (a menu opens, say).
        for (int i = 0; i < 30000 && IsWindow(box) && !wsysQueuesIdle(); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    EXPECT_EQ(MessageBox(owner.hwnd, u"Text", u"Caption", c.type), c.answer) << std::hex << c.type;
    user.join();
  }
  setMessageBoxesDrawn(false);
}

TEST(WsysDialog, ShotOfADrawnMessageBox) {
  Owner owner;
  setMessageBoxesDrawn(true);
  const UINT icons[] = {MB_ICONINFORMATION, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONERROR};
  const char* shots[] = {"message_box_information.png", "message_box_question.png", "message_box_warning.png",
                         "message_box_error.png"};
  for (int i = 0; i < 4; ++i) {
    // Captures i by reference, which holds only because the thread is joined before i moves on.
    std::thread user([&] {
      ASSERT_NE(awaitMessageBox(), nullptr);
      expectScreenEqualsGolden(shots[i]);
      press(vk::kF1);
    });
    EXPECT_EQ(MessageBox(owner.hwnd, u"The quick brown fox jumps over the lazy dog and runs far away.", u"Caption",
                         MB_OKCANCEL | icons[i]),
              IDOK);
    user.join();
  }
  setMessageBoxesDrawn(false);
}

TEST(WsysDialog, AHookAnswersWithoutDrawing) {
  Owner owner;
  // Drawing is on but no user thread runs, so only the hook can answer and let the call return.
  setMessageBoxesDrawn(true);
  bool asked = false;
  setMessageBoxHook([&](LPCWSTR, LPCWSTR, UINT) {
    asked = true;
    return IDNO;
  });
  EXPECT_EQ(MessageBox(owner.hwnd, u"t", u"c", MB_YESNO), IDNO);
  EXPECT_TRUE(asked);
  // Removed before asked goes out of scope, since the hook holds a reference to it.
  setMessageBoxHook(nullptr);
  setMessageBoxesDrawn(false);
  EXPECT_EQ(MessageBox(owner.hwnd, u"t", u"c", MB_YESNO | MB_DEFBUTTON2), IDNO) << "not drawn: the default at once";
}

}  // namespace
}  // namespace vylo::testing
