// The one network start of the process, and the road of readiness from the
// network watcher to the main window.
#include "native/net/socket_layer.h"
#include "native/ui/main_window.h"
#include "platform/net_watcher.h"
#include "platform/wsys/message.h"
#include "vm/async_call.h"

namespace {

bool started = false;
vylo::AsyncCallRecord* owner = nullptr;  // a thread whose start is pending

constexpr uint32_t kPollMillis = 50;

// On the watcher's thread: the main window delivers it under the socket
// lock; a run without a main window has it delivered here.
void postReadiness(vylo::platform::tcp::Handle handle, uint32_t eventWord) {
  vylo::wsys::HWND main = vylo::ui::uiWindowState().mainWindow;
  if (main != nullptr &&
      vylo::wsys::PostMessage(main, vylo::ui::kMsgSocketEvent, static_cast<vylo::wsys::WPARAM>(handle),
                              static_cast<vylo::wsys::LPARAM>(eventWord))) {
    return;
  }
  OPL_net_onSocketEvent(handle, static_cast<int32_t>(eventWord));
}

}  // namespace

int32_t OPL_net_startup() { return vylo::platform::NetWatcher::start(&postReadiness) ? 0 : -1; }

int32_t Vylo_startNetwork() {
  if (started) return 0;
  vylo::AsyncCallRecord* record = Vylo_currentAsyncRecord();
  if (owner != nullptr && owner != record) {
    record->words[vylo::async_word::kTimeout] = kPollMillis;
    record->words[vylo::async_word::kState] = vylo::async_state::kWaiting;
    return vylo::net::kPending;
  }
  int32_t r = OPL_net_startup();
  if (r == 0) started = true;
  owner = r == vylo::net::kPending ? record : nullptr;
  return r;
}
