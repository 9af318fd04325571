// The UI thread's loop, after the main window exists: the front end, the
// form window, then the messages of both windows through the form window's
// filter until WM_QUIT.
#include <cstdio>
#include <string>

#include "host/host_loop.h"
#include "host/host_run_state.h"
#include "native/form/form_window.h"
#include "native/form/native_form.h"
#include "native/ui/main_window.h"
#include "platform/event.h"
#include "platform/vibrator.h"
#include "platform/wsys/front_end.h"
#include "platform/wsys/input_script_player.h"
#include "platform/wsys/message.h"
#include "platform/wsys/shell.h"

using namespace vylo::wsys;

// The front end starts once both windows are there, so that the first
// input already has a window to go to.
void OPL_ui_runMessageLoop(void* startEvent) {
  const HWND main = vylo::ui::uiWindowState().mainWindow;
  vylo::form::createFormWindow();
  std::string error;
  auto scriptEnded = [](const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "vylo: %s\n", why.c_str());
  };
  // A script's run level reaches the host as the main window's (de)activation
  // does, without pausing the UI; its system events as the window posts them.
  setScriptHostActions({[](int32_t level) { Vylo_setRunState(level, 0, nullptr); },
                        [](int32_t code) { OPL_os_postEvent(code); }});
  if (!startFrontEnd(scriptEnded, &error)) std::fprintf(stderr, "vylo: %s\n", error.c_str());
  // The vibrator has no motor here: it says on stderr and in the window's title that it runs.
  vylo::platform::Vibrator::setObserver([](bool on) {
    std::fprintf(stderr, "vylo: vibrator %s\n", on ? "on" : "off");
    showVibration(on);
  });
  static_cast<vylo::platform::Event*>(startEvent)->set();
  vylo::form::FormWnd& form = vylo::form::formWindow();
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    if (form.PreTranslateMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Whichever window went first, the other goes with the loop.
  if (g_formWnd != nullptr && IsWindow(g_formWnd)) DestroyWindow(g_formWnd);
  g_formWnd = nullptr;
  if (main != nullptr && IsWindow(main)) DestroyWindow(main);
  // The shell's top bar, when this thread's menu bars started it, goes too:
  // a later UI thread starts a shell of its own rather than keep a bar no
  // thread serves.
  HWND top = shellTopBar();
  if (top != nullptr && GetWindowThreadProcessId(top, nullptr) == GetCurrentThreadId()) DestroyWindow(top);
}
