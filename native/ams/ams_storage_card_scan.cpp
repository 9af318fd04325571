// The storage-card scan of the file install screen: the walk over the cards
// (platform/install_file_scan.h) runs on a thread of its own while the
// calling Java thread is parked (the asynchronous native protocol), so the
// other Java threads, the searching form's animation among them, go on.
//
// The scan outlives a call that ends before it (a throw, the end of the
// run): whichever of the scan's end and the call's end comes last frees it,
// and a scan that ends after its call completes nothing.
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "host/host_files.h"
#include "platform/home_dir.h"
#include "platform/install_file_scan.h"
#include "platform/storage_cards.h"
#include "vm/async_call.h"
#include "vm/native_call_state.h"
#include "vm/upcalls.h"

using namespace vylo;

namespace {

struct CardScan {
  AsyncCallRecord* record;
  uint32_t tag;
  platform::InstallFileScan found;
  bool done;
  bool abandoned;
};

// What the calling thread keeps in its record's data area.
struct ScanWait {
  CardScan* scan;
};

std::mutex scanLock;

ScanWait* scanWaitOf(AsyncCallRecord* record) { return static_cast<ScanWait*>(Vylo_waitBuffer(record)); }

void park(AsyncCallRecord* record) {
  record->words[async_word::kTimeout] = 0;
  record->words[async_word::kState] = async_state::kWaiting;
}

// On the scan's thread. Its own file system answers the hidden flags: the
// process's one belongs to the VM thread.
void walk(CardScan* scan) {
  platform::InstallFileScan found;
  std::string root = platform::fileRootDirectory();
  if (!root.empty()) {
    auto files = host::newFileSystem([](const char*) -> const char* { return nullptr; });
    found = platform::scanInstallFiles(root, platform::presentStorageCards(),
                                       [&files](const std::u16string& path) { return files->isHidden(path) == 0; });
  }
  {
    std::lock_guard<std::mutex> held(scanLock);
    scan->found = std::move(found);
    scan->done = true;
    if (scan->abandoned) {
      delete scan;
    } else {
      Vylo_completeTaggedWait(scan->record, scan->tag);
    }
  }
  Vylo_nativeWorkEnded();  // after the completion's wake: no moment looks idle
}

void endScan(AsyncCallRecord* record) {
  std::lock_guard<std::mutex> held(scanLock);
  CardScan* scan = scanWaitOf(record)->scan;
  scanWaitOf(record)->scan = nullptr;
  if (scan != nullptr && scan->done) {
    delete scan;
  } else if (scan != nullptr) {
    scan->abandoned = true;  // the walk frees it
  }
}

std::u16string joined(const std::vector<std::u16string>& paths) {
  std::u16string text;
  for (const std::u16string& path : paths) text += path + u";";
  return text;
}

// holder[0] the found text, holder[1] the skipped one: 0, or -1 when a
// String could not be made.
int32_t handOver(ArrayObject* holder, const platform::InstallFileScan& found) {
  std::u16string skipped = joined(found.skipped);
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&holder));
  StringObject* text = Vylo_NewStringCharsOrNull(reinterpret_cast<const uint16_t*>(found.text.data()),
                                                 static_cast<int32_t>(found.text.size()));
  if (text != nullptr) arrayData<ObjectHeader*>(holder)[0] = &text->header;
  StringObject* left = text == nullptr ? nullptr
                                       : Vylo_NewStringCharsOrNull(reinterpret_cast<const uint16_t*>(skipped.data()),
                                                                   static_cast<int32_t>(skipped.size()));
  if (left != nullptr) arrayData<ObjectHeader*>(holder)[1] = &left->header;
  NativeCalls::restoreTop(top);
  return left != nullptr ? 0 : -1;
}

}  // namespace

extern "C" int32_t OPL_ams_scanStorageCards(ArrayObject* holder) {
  if (holder == nullptr || holder->length < 2) return -1;
  AsyncCallRecord* record = Vylo_currentAsyncRecord();
  uint32_t state = record->words[async_word::kState];
  if (state == async_state::kSignalled || state == async_state::kTimedOut) {
    platform::InstallFileScan found;
    {
      std::lock_guard<std::mutex> held(scanLock);
      CardScan* scan = scanWaitOf(record)->scan;
      if (scan == nullptr) return -1;
      if (!scan->done) {
        scan->tag = Vylo_waitTag(record);
        park(record);
        return kAsyncPending;
      }
      found = scan->found;
    }
    // The Strings are made outside the lock: the walk never waits for the heap.
    return handOver(holder, found);
  }
  auto* scan = new CardScan{record, Vylo_waitTag(record), {}, false, false};
  scanWaitOf(record)->scan = scan;
  record->words[async_word::kEnd] = reinterpret_cast<uint32_t>(&endScan);
  park(record);
  Vylo_nativeWorkStarted();
  std::thread(walk, scan).detach();
  return kAsyncPending;
}
