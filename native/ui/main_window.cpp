#include "native/ui/main_window.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "classes/utf8.h"
#include "host/host_device.h"
#include "host/host_locale.h"
#include "host/host_loop.h"
#include "host/host_properties.h"
#include "host/host_run_state.h"
#include "native/file/file_roots.h"
#include "native/form/native_form.h"
#include "native/graphics/glyph_cache.h"
#include "native/media/media_natives.h"
#include "native/net/socket_layer.h"
#include "native/ui/key_tables.h"
#include "platform/event.h"
#include "platform/language_id.h"
#include "platform/vibrator.h"
#include "platform/wsys/front_end.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/headless_settings.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/timer.h"
#include "vm/host_text.h"
#include "layout/object_layout.h"

using namespace vylo::wsys;

namespace vylo::ui {

namespace {

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr int32_t kStartWaitMs = 10000;
constexpr int32_t kStopWaitMs = 1000;
constexpr uint32_t kOneDayMs = 86400000;
constexpr int32_t kRunStatePaused = 1;
constexpr int32_t kRunStateRunning = 3;
constexpr int32_t kDeactivationPauseMs = 50;

OrientationSource orientationSource = wince_getOrientation;

platform::Event& uiEnded() {
  static auto* event = new platform::Event(false, false);  // manual reset
  return *event;
}

void post(int32_t code) { OPL_os_postEvent(code); }

// A value (key code or character, negative ones too) above a code's kind.
int32_t withKind(int32_t value, int32_t kind) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) << 4 | static_cast<uint32_t>(kind));
}

// 0-3 for 0, 90, 180 and 270 degrees, -1 for any other angle.
int32_t orientationIndex(int32_t degrees) {
  switch (degrees) {
    case 0: return 0;
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return -1;
  }
}

int32_t penCode(LPARAM lParam, int32_t kind) {
  const uint32_t x = LOWORD(static_cast<uint32_t>(lParam)) & 0x1FFF;
  const uint32_t y = HIWORD(static_cast<uint32_t>(lParam)) & 0xFFF;
  return static_cast<int32_t>(x << 19 | y << 6 | static_cast<uint32_t>(kind));
}

std::u16string utf16Of(const std::string& text) {
  std::u16string out;
  for (unsigned char c : text) out.push_back(c);  // the texts here are ASCII
  return out;
}

// The prefix is lower case; the text's ASCII letters match either case.
bool startsWith(const std::u16string& text, const char* prefix) {
  for (size_t i = 0; prefix[i] != 0; i++) {
    if (i >= text.size()) return false;
    const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] - u'A' + u'a') : text[i];
    if (c != static_cast<char16_t>(prefix[i])) return false;
  }
  return true;
}

void sizeScreenFromSettings() {
  std::string error;
  const DisplaySettings settings = displaySettingsFromEnvironment(&error);
  Framebuffer& fb = Framebuffer::screen();
  std::lock_guard<std::mutex> hold(fb.lock());
  if (fb.width() != settings.width || fb.height() != settings.height) fb.resize(settings.width, settings.height);
}

void activate(bool active) {
  UiWindowState& s = uiWindowState();
  const char* tck = OPL_os_getProperty("TCKRunnerMIDP.URL");
  if (tck != nullptr || wince_getToggleFlag()) return;
  if (active) {
    s.paused = false;
    Vylo_setRunState(kRunStateRunning, 0, nullptr);
    OPL_os_wakeVM();
  } else {
    if (!s.platformRequest) {
      Vylo_setRunState(kRunStatePaused, 0, nullptr);
      OPL_os_wakeVM();
      usleep(kDeactivationPauseMs * 1000);
      s.paused = true;
    }
  }
  s.platformRequest = false;
}

LRESULT key(UINT msg, WPARAM virtualKey) {
  UiWindowState& s = uiWindowState();
  const bool down = msg == WM_KEYDOWN;
  const int32_t code = OPL_ui_translateKey(static_cast<int32_t>(virtualKey), GetKeyState(kVkShift) < 0);
  if (virtualKey == static_cast<WPARAM>(kVkAction)) {
    // Only its press arms the swallowing of the device's Enter: were its release to
    // arm it too, the next real Enter (or the UI thread's wake-up) would be lost.
    if (down) s.actionKey = true;
  } else if (s.actionKey && virtualKey == static_cast<WPARAM>(vk::kReturn)) {
    if (!down) s.actionKey = false;
    return 0;
  }
  if (code == 0 || code == -6 || code == -7 || code == -8) return 0;  // soft keys and CLEAR are the form's
  post(withKind(code, down ? 3 : 4));
  return 0;
}

// "file://" and the help file beside the program, named by the UI language.
std::string helpUrl() {
  char program[260] = {};
  ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
  std::string path = n > 0 ? std::string(program, static_cast<size_t>(n)) : std::string("vylo");
  size_t slash = path.find_last_of('/');
  char name[64];
  std::snprintf(name, sizeof name, "%s-help.%04x.htm", "Vylo", static_cast<unsigned>(platform::defaultLanguageId()) & 0xFFFF);
  std::string url = "file://" + (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
  return url.substr(0, 259);
}

// The URL is copied and the sender freed before anyone is asked anything.
void platformRequest(WPARAM wParam) {
  UiWindowState& s = uiWindowState();
  const auto* str = reinterpret_cast<const StringObject*>(static_cast<uintptr_t>(wParam));
  std::u16string url;
  if (str != nullptr && str->count > 0) {
    const uint16_t* chars = stringChars(str);
    url.assign(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(str->count));
  }
  s.platformRequest = true;
  ReplyMessage(0);
  if (startsWith(url, "tel:")) {
    std::u16string number = url.substr(4);
    wince_makePhoneCall(reinterpret_cast<const uint16_t*>(number.c_str()));
  } else if (startsWith(url, "http:") || startsWith(url, "https:")) {
    std::string caption;
    const platform::StringTableFile* module = OPL_res_languageModule();
    if (module == nullptr || !host::languageString(*module, 4, 65, caption)) caption = "Open";
    caption += " URL ?";
    const std::u16string caption16 = utf16Of(caption);
    const int32_t answer = MessageBox(uiWindowState().mainWindow, url.c_str(), caption16.c_str(),
                                      MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST);
    if (answer != IDNO) wince_launchBrowser(reinterpret_cast<const uint16_t*>(url.c_str()));
  }
}

void fileChange(LPARAM lParam) {
  auto* notify = reinterpret_cast<FileChangeNotify*>(static_cast<uintptr_t>(lParam));
  if (notify == nullptr) return;
  if (notify->eventId == kShcneDriveAdd || notify->eventId == kShcneDriveRemoved) {
    const auto* path = reinterpret_cast<const uint16_t*>(notify->item1);
    OPL_file_rootChanged(notify->eventId == kShcneDriveAdd ? 0 : 1, path, path);
    OPL_os_wakeVM();
  }
  freeFileChangeNotify(notify);
}

}  // namespace

UiWindowState& uiWindowState() {
  static auto* state = new UiWindowState();  // the UI thread may outlive static destruction
  return *state;
}

void setOrientationSource(OrientationSource source) { orientationSource = source != nullptr ? source : wince_getOrientation; }

int32_t barHeight(int32_t screenWidth) { return screenWidth > 320 ? 52 : 26; }

FileChangeNotify* newFileChangeNotify(uint32_t eventId, const char* folderUtf8) {
  auto* notify = new FileChangeNotify{eventId, nullptr};
  std::vector<uint16_t> path(static_cast<size_t>(Utf8::countChars(folderUtf8)) + 2, 0);
  path[0] = '\\';
  Utf8::decode(folderUtf8, path.data() + 1);
  notify->item1 = new char16_t[path.size()];
  std::memcpy(notify->item1, path.data(), path.size() * sizeof(uint16_t));
  return notify;
}

void freeFileChangeNotify(FileChangeNotify* notify) {
  delete[] notify->item1;
  delete notify;
}

bool postDriveNotice(int32_t change, const char* folderUtf8) {
  HWND main = uiWindowState().mainWindow;
  if (main == nullptr || folderUtf8 == nullptr) return false;
  FileChangeNotify* notify = newFileChangeNotify(change == 0 ? kShcneDriveAdd : kShcneDriveRemoved, folderUtf8);
  if (PostMessage(main, kMsgFileChangeInfo, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(notify)))) return true;
  freeFileChangeNotify(notify);
  return false;
}

}  // namespace vylo::ui

using vylo::ui::UiWindowState;
using vylo::ui::uiWindowState;

int32_t OPL_ui_start() {
  OPL_ui_startUIThread();
  return 0;
}

void OPL_ui_startUIThread() {
  UiWindowState& s = uiWindowState();
  if (s.uiThread.joinable()) return;  // one UI thread for the life of the process
  s.classRegistered = false;
  vylo::ui::sizeScreenFromSettings();
  static auto* started = new vylo::platform::Event(false, false);
  started->reset();
  vylo::ui::uiEnded().reset();
  s.uiThread = std::thread(OPL_ui_threadMain, started);
  started->wait(vylo::ui::kStartWaitMs);  // goes on regardless
  vylo::graphics::initGlyphCache();
}

void OPL_ui_threadMain(void* startEvent) {
  // A new UI thread's window starts active and untouched, whatever the
  // last one's ended in (a deactivation would leave the VM paused for good).
  UiWindowState& s = uiWindowState();
  s.closing = false;
  s.exitAsked = false;
  s.paused = false;
  s.penDown = false;
  s.actionKey = false;
  s.platformRequest = false;
  OPL_ui_createMainWindow(startEvent);
  vylo::ui::uiEnded().set();
}

void OPL_ui_createMainWindow(void* startEvent) {
  UiWindowState& s = uiWindowState();
  if (s.classRegistered) return;
  s.instance = nullptr;  // one module: the program
  s.colorDepth = 16;
  WNDCLASS wc;
  wc.style = vylo::ui::CS_HREDRAW | vylo::ui::CS_VREDRAW;
  wc.lpfnWndProc = OPL_ui_mainWndProc;
  wc.hInstance = s.instance;
  wc.lpszClassName = u"Vylo";
  RegisterClass(&wc);
  s.classRegistered = true;
  const int32_t width = GetSystemMetrics(SM_CXSCREEN);
  const int32_t height = GetSystemMetrics(SM_CYSCREEN) - 2 * vylo::ui::barHeight(width);
  CreateWindowEx(0, u"Vylo", u"Quorvale Vylo MIDP 2.0", 0, CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr,
                 nullptr, s.instance, nullptr);
  OPL_ui_runMessageLoop(startEvent);
}

// OPL_ui_runMessageLoop, the loop with the form window, is the form window's (native/form).

void OPL_ui_stop() { OPL_ui_shutdown(); }

void OPL_ui_shutdown() {
  UiWindowState& s = uiWindowState();
  vylo::graphics::freeGlyphCache();
  HWND main = s.mainWindow;
  if (!s.closing.exchange(true) && main != nullptr) {
    KillTimer(main, vylo::ui::kFormUpdateTimer);
    // The form window's end ends the loop; the main window goes with it.
    if (g_formWnd != nullptr) {
      NativeForm_destroyWindow();
    } else {
      SendMessage(main, WM_CLOSE, 0, 0);
    }
  }
  if (s.uiThread.joinable()) {
    if (vylo::ui::uiEnded().wait(vylo::ui::kStopWaitMs)) {
      s.uiThread.join();
    } else {
      s.uiThread.detach();  // shutdown goes on regardless
    }
  }
  vylo::platform::Vibrator::setObserver(nullptr);
  stopFrontEnd();
}

int32_t OPL_ui_isInBackground() { return uiWindowState().paused ? 1 : 0; }

LRESULT OPL_ui_mainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace vylo::ui;
  UiWindowState& s = uiWindowState();
  if (CPL_media_filterMessage(hwnd, msg, wParam, static_cast<uint32_t>(lParam)) != 0) return 0;
  switch (msg) {
    case WM_CREATE:
      s.mainWindow = hwnd;
      setInputFallbackWindow(hwnd);  // input no focused window takes comes here
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      setInputFallbackWindow(nullptr);
      s.mainWindow = nullptr;
      if (!s.closing.exchange(true)) post(-1);  // the runtime exits
      return 0;
    case WM_CLOSE:
      // The user's close asks the runtime to exit; the windows stay until its
      // shutdown takes them down, since the run still draws while it ends.
      // The shutdown's own WM_CLOSE (closing flag set) destroys the window.
      if (s.closing) break;
      if (!s.exitAsked.exchange(true)) post(-1);
      return 0;
    case WM_SIZE: {
      const int32_t n = orientationIndex(orientationSource());
      if (n >= 0) post(0x69 | n << 12);
      return 0;
    }
    case WM_ACTIVATE:
      activate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_PAINT:
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return key(msg, wParam);
    case WM_CHAR:
      if (wParam >= 0x20) {
        post(withKind(static_cast<int32_t>(wParam), 12));
      } else if (wParam == 8) {
        post(withKind(-8, 12));
      }
      return 0;
    case WM_LBUTTONDOWN:
      s.penDown = true;
      post(penCode(lParam, 1));
      return 0;
    case WM_MOUSEMOVE:
      if (s.penDown) post(penCode(lParam, 0));
      return 0;
    case WM_LBUTTONUP:
      if (s.penDown.exchange(false)) post(penCode(lParam, 2));
      return 0;
    case WM_TIMER:
      if (wParam != kFormUpdateTimer) break;
      KillTimer(hwnd, kFormUpdateTimer);
      {
        std::lock_guard<std::mutex> held(s.criticalSection);
        s.formUpdateDeadline = 0;
      }
      post(0x59);
      return 0;
    case kMsgHelp:
      // No help viewer here: say what it would have shown.
      std::fprintf(stderr, "vylo: help %s\n", helpUrl().c_str());
      break;
    case 0x3BB:
    case 0x3BC:
    case 0x3BD:
      CPL_media_onWaveMessage(hwnd, msg, wParam, static_cast<uint32_t>(lParam));
      return 0;
    case kMsgMediaEvent:
      post(static_cast<int32_t>(wParam << 28 | (static_cast<uint32_t>(lParam) & 0xFFFFF) << 4 | 8));
      return 0;
    case kMsgShowTaskManager:
      post(0x39);
      return 0;
    case kMsgPlatformRequest:
      platformRequest(wParam);
      break;
    case kMsgSocketEvent:
      OPL_net_onSocketEvent(static_cast<int32_t>(wParam), lParam);
      OPL_os_wakeVM();
      return 0;
    case kMsgFileChangeInfo:
      fileChange(lParam);
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void OPL_ui_setUpdateTimer(int64_t delayMillis) {
  HWND main = uiWindowState().mainWindow;
  if (main == nullptr) return;
  const bool fits = delayMillis >= 0 && delayMillis <= 0xFFFFFFFFll;
  SetTimer(main, vylo::ui::kFormUpdateTimer, fits ? static_cast<UINT>(delayMillis) : vylo::ui::kOneDayMs, nullptr);
}

void OPL_ui_cancelFormUpdate() {
  UiWindowState& s = uiWindowState();
  {
    std::lock_guard<std::mutex> held(s.criticalSection);
    if (s.formUpdateDeadline == 0) return;
    s.formUpdateDeadline = 0;
  }
  HWND main = s.mainWindow;
  if (main != nullptr) KillTimer(main, vylo::ui::kFormUpdateTimer);
}

int32_t OPL_ui_formUpdatePending() {
  UiWindowState& s = uiWindowState();
  std::lock_guard<std::mutex> held(s.criticalSection);
  return s.formUpdateDeadline != 0 ? 1 : 0;
}

void OPL_ui_scheduleFormUpdate(int64_t nowMillis, int64_t deadlineMillis) {
  UiWindowState& s = uiWindowState();
  {
    std::lock_guard<std::mutex> held(s.criticalSection);
    if (s.formUpdateDeadline != 0 && s.formUpdateDeadline < deadlineMillis) return;
    s.formUpdateDeadline = deadlineMillis;
  }
  OPL_ui_setUpdateTimer(deadlineMillis - nowMillis);
}

int32_t OPL_ui_readOrientation() {
  UiWindowState& s = uiWindowState();
  const int32_t n = vylo::ui::orientationIndex(vylo::ui::orientationSource());
  if (n >= 0) s.lastOrientation = n;
  return s.lastOrientation;
}

int32_t OPL_ui_postOrientation(int32_t n) {
  if (n < 0 || n > 3) return 0;
  vylo::ui::post(0x69 | n << 12);
  return 1;
}

void OPL_ui_getScreenInfo(int32_t* width, int32_t* height, int32_t* fullWidth, int32_t* fullHeight, int32_t* color,
                          int32_t* depth, int32_t* flags) {
  const int32_t w = GetSystemMetrics(SM_CXSCREEN);
  const int32_t h = GetSystemMetrics(SM_CYSCREEN);
  const int32_t d = uiWindowState().colorDepth;
  *width = w;
  *height = h - 2 * vylo::ui::barHeight(w);
  *fullWidth = w;
  *fullHeight = h;
  NativeForm_setScreenSize(w, h);  // the form window's screens follow a rotation
  *color = 0xFFFFFF;
  *depth = d;
  *flags = (d >= 8 ? 1 : 0) | 2 | 4 | 8 | 16;
}
