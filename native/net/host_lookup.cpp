// Host lookups: the name goes to the network watcher's resolver and the
// calling thread parks until the answer; other threads run meanwhile.
//
// The request outlives a call that ends before its answer (a throw, the end
// of the run): whichever of the answer and the call's end comes last frees
// it, and an answer to an ended call completes nothing.
#include <mutex>

#include "native/net/socket_layer.h"
#include "native/net/socket_waiters.h"
#include "platform/net_watcher.h"
#include "vm/host_text.h"

using namespace vylo;
using namespace vylo::net;

namespace {

struct LookupRequest {
  AsyncCallRecord* record;
  uint32_t tag;
  int32_t address;
  bool answered;
  bool abandoned;
};

// What the calling thread keeps in its record's data area.
struct LookupWait {
  LookupRequest* request;
};

std::mutex requestLock;
int32_t awaited = 0;  // requests neither answered nor abandoned; under requestLock

LookupWait* lookupWaitOf(AsyncCallRecord* record) { return static_cast<LookupWait*>(Vylo_waitBuffer(record)); }

// On the watcher's thread.
void onAnswer(void* context, int32_t address) {
  auto* request = static_cast<LookupRequest*>(context);
  std::lock_guard<std::mutex> held(requestLock);
  request->address = address;
  request->answered = true;
  if (request->abandoned) {
    delete request;
  } else {
    awaited--;
    Vylo_completeTaggedWait(request->record, request->tag);
  }
}

void endLookup(AsyncCallRecord* record) {
  {
    std::lock_guard<std::mutex> held(requestLock);
    LookupRequest* request = lookupWaitOf(record)->request;
    lookupWaitOf(record)->request = nullptr;
    if (request != nullptr && request->answered) {
      delete request;
    } else if (request != nullptr) {
      request->abandoned = true;  // the answer frees it
      awaited--;
    }
  }
  OPL_net_releaseDataConnection();
}

void park(AsyncCallRecord* record) {
  record->words[async_word::kTimeout] = 0;
  record->words[async_word::kState] = async_state::kWaiting;
}

}  // namespace

bool vylo::net::lookupsInFlight() {
  std::lock_guard<std::mutex> held(requestLock);
  return awaited > 0;
}

int32_t OPL_net_getHostByName(const uint16_t* chars, int32_t length, int32_t* address) {
  AsyncCallRecord* record = currentRecord();
  if (isRepeatedCall(record)) {
    std::lock_guard<std::mutex> held(requestLock);
    LookupRequest* request = lookupWaitOf(record)->request;
    if (request == nullptr) return -1;
    if (!request->answered) {
      request->tag = Vylo_waitTag(record);
      park(record);
      return kPending;
    }
    *address = request->address;
    return request->address == -1 ? -1 : 0;
  }
  if (OPL_net_startup() != 0) return -1;
  char name[kHostNameBuffer];
  if (Vylo_utf16ToLatin1(chars, length, name, sizeof name) < 0) return -1;
  OPL_net_acquireDataConnection();
  auto* request = new LookupRequest{record, Vylo_waitTag(record), -1, false, false};
  {
    std::lock_guard<std::mutex> held(requestLock);
    awaited++;
  }
  lookupWaitOf(record)->request = request;
  record->words[async_word::kEnd] = reinterpret_cast<uint32_t>(&endLookup);
  park(record);
  platform::NetWatcher::lookup(name, &onAnswer, request);
  return kPending;
}
