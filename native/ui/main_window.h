// The main window: a hidden top-level window of the UI thread that turns
// what reaches the process (keys and pen input no other window takes,
// activation, rotation, the deferred form update's timer, storage cards,
// platform requests) into system event codes for the VM, and the UI
// thread's start and stop around it.
//
// Threads: the window procedure runs on the UI thread; start, stop, the
// timers and the queries are called from the VM thread. The flags of
// UiWindowState are atomics shared by both.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/wsys/window.h"

namespace vylo::ui {

constexpr uint32_t kFormUpdateTimer = 0x1234;
constexpr uint32_t kMsgMediaEvent = 0x45F;
constexpr uint32_t kMsgShowTaskManager = 0x461;
constexpr uint32_t kMsgPlatformRequest = 0x466;  // wParam: a java.lang.String of the VM
constexpr uint32_t kMsgSocketEvent = 0x4C9;
constexpr uint32_t kMsgHelp = 0x53;
constexpr uint32_t kMsgFileChangeInfo = 0x8101;  // lParam: a FileChangeNotify
constexpr uint32_t kShcneDriveAdd = 0x100;
constexpr uint32_t kShcneDriveRemoved = 0x80;

// The storage-card notice WM_FILECHANGEINFO carries; the receiver frees it
// (freeFileChangeNotify).
struct FileChangeNotify {
  uint32_t eventId;
  char16_t* item1;  // the drive's path, zero-terminated
};
FileChangeNotify* newFileChangeNotify(uint32_t eventId, const char* folderUtf8);
void freeFileChangeNotify(FileChangeNotify* notify);
// The card watcher's notice (0 added, 1 removed) as WM_FILECHANGEINFO to the
// main window; false when there is no main window to take it.
bool postDriveNotice(int32_t change, const char* folderUtf8);

struct UiWindowState {
  std::atomic<wsys::HWND> mainWindow{nullptr};
  wsys::HINSTANCE instance = nullptr;
  std::atomic<bool> closing{false};
  std::atomic<bool> exitAsked{false};  // the user closed the window: its exit request is posted
  std::atomic<bool> paused{false};
  std::atomic<bool> penDown{false};
  std::atomic<bool> actionKey{false};
  std::atomic<bool> platformRequest{false};
  int64_t formUpdateDeadline = 0;  // ms on the host clock, 0 none pending; under criticalSection
  std::thread uiThread;
  std::atomic<bool> classRegistered{false};
  std::mutex criticalSection;  // the deadline (64 bits: no lock-free atomic on this core)
  std::atomic<int32_t> lastOrientation{0};
  std::atomic<int32_t> colorDepth{8};  // what the drawing layer reports
};

UiWindowState& uiWindowState();

// Where WM_SIZE reads the orientation (degrees); tests put their own angles here.
using OrientationSource = int32_t (*)();
void setOrientationSource(OrientationSource source);

// The height less the title and menu bars: 52 pixels each above 320 wide, else 26.
int32_t barHeight(int32_t screenWidth);

}  // namespace vylo::ui

extern "C" {
int32_t OPL_ui_start();
void OPL_ui_startUIThread();
void OPL_ui_threadMain(void* startEvent);
void OPL_ui_createMainWindow(void* startEvent);
void OPL_ui_runMessageLoop(void* startEvent);
void OPL_ui_stop();
void OPL_ui_shutdown();
int32_t OPL_ui_isInBackground();
vylo::wsys::LRESULT OPL_ui_mainWndProc(vylo::wsys::HWND hwnd, vylo::wsys::UINT msg, vylo::wsys::WPARAM wParam,
                                       vylo::wsys::LPARAM lParam);
void OPL_ui_setUpdateTimer(int64_t delayMillis);
void OPL_ui_scheduleFormUpdate(int64_t nowMillis, int64_t deadlineMillis);
// Nothing is shown any more: a deferred update would find no screen to refresh.
void OPL_ui_cancelFormUpdate();
// 1 while a deferred update waits for its time.
int32_t OPL_ui_formUpdatePending();
// 0-3; other angles give the last value of 0, 90, 180 or 270.
int32_t OPL_ui_readOrientation();
int32_t OPL_ui_postOrientation(int32_t n);
void OPL_ui_getScreenInfo(int32_t* width, int32_t* height, int32_t* fullWidth, int32_t* fullHeight,
                          int32_t* color, int32_t* depth, int32_t* flags);
}
