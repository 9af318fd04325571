// The file-system root natives (see file_roots.h).
#include "native/file/file_roots.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "classes/utf8.h"
#include "host/host_loop.h"
#include "host/host_properties.h"
#include "native/ui/main_window.h"
#include "platform/root_table.h"
#include "platform/storage_cards.h"
#include "vm/event_ring.h"
#include "vm/heap.h"
#include "vm/known_classes.h"
#include "vm/native_call_state.h"
#include "vm/upcalls.h"

using vylo::ArrayObject;
using vylo::ObjectHeader;
using vylo::platform::RootTable;

namespace {

constexpr int32_t kRingWords = 1031;
constexpr int32_t kRingPriority = 0;
constexpr int32_t kRootChannel = 201;

// Both change on the VM thread only, under the table lock.
NativeEventRing* ring = nullptr;
int32_t users = 0;

using Roots = std::vector<std::pair<std::string, std::string>>;

ArrayObject* OPL_file_newStringArray(int32_t length) {
  return vylo::Heap::newArrayOrNull(length, vylo::KnownClass::StringArray);
}

// Both arrays or neither: -1 when a String or an array could not be made.
int32_t OPL_file_fillRootLists(ArrayObject* holder, const Roots& roots) {
  auto count = static_cast<int32_t>(roots.size());
  ArrayObject* names = nullptr;
  ArrayObject* paths = nullptr;
  uint32_t* top = vylo::NativeCalls::top();
  vylo::NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&holder));
  vylo::NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&names));
  vylo::NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&paths));
  names = OPL_file_newStringArray(count);
  if (names != nullptr) paths = OPL_file_newStringArray(count);
  bool made = paths != nullptr;
  for (int32_t i = 0; made && i < count; i++) {
    vylo::StringObject* name = Vylo_NewStringUTFOrNull(roots[i].first.c_str());
    if (name != nullptr) vylo::arrayData<ObjectHeader*>(names)[i] = &name->header;
    vylo::StringObject* path = name != nullptr ? Vylo_NewStringUTFOrNull(roots[i].second.c_str()) : nullptr;
    if (path != nullptr) vylo::arrayData<ObjectHeader*>(paths)[i] = &path->header;
    made = path != nullptr;
  }
  if (made) {
    vylo::arrayData<ObjectHeader*>(holder)[0] = &names->header;
    vylo::arrayData<ObjectHeader*>(holder)[1] = &paths->header;
  }
  vylo::NativeCalls::restoreTop(top);
  return made ? 0 : -1;
}

// The notification's path without its first character, ending in "/".
std::vector<uint16_t> rootText(const uint16_t* path) {
  std::vector<uint16_t> text;
  for (const uint16_t* c = path + 1; *c != 0; c++) text.push_back(*c);
  if (text.empty() || text.back() != '/') text.push_back('/');
  return text;
}

std::string utf8Of(const std::vector<uint16_t>& text) {
  std::string out;
  vylo::Utf8::append(out, text.data(), text.size());
  return out;
}

// Through the main window when it runs, as the shell's notices come on the handset.
void driveChanged(int32_t change, const char* folder) {
  if (!vylo::ui::postDriveNotice(change, folder)) vylo::native::notifyDriveChange(change, folder);
}

// Under the table lock.
void scanLocked() {
  for (const std::string& card : vylo::platform::presentStorageCards()) OPL_file_addRoot(card.c_str(), card.c_str());
  // An empty value turns the local root off.
  const char* local = OPL_os_getProperty("File.localroots");
  if (local != nullptr && *local != '\0') OPL_file_addRoot("/", local);
}

}  // namespace

void OPL_file_scanRoots() {
  std::lock_guard<std::mutex> guard(RootTable::lock());
  scanLocked();
}

int32_t OPL_file_openRootEvents() {
  if (users == 0 && ring == nullptr) {
    ring = Vylo_createEventQueue(kRingWords, kRingPriority);
    if (ring == nullptr) return -1;
  }
  users++;
  return 0;
}

int32_t OPL_file_closeRootEvents() {
  if (users > 0 && --users == 0 && ring != nullptr) {
    Vylo_freeEventQueue(ring);
    ring = nullptr;
  }
  return 0;
}

int32_t OPL_file_listRoots(ArrayObject* holder, ObjectHeader*) {
  if (holder == nullptr || holder->length < 2) return -1;
  // Only this thread makes or frees the ring, so it may look without the lock.
  bool firstUse = ring == nullptr;
  // Watching starts before the scan, and the scan and the ring's opening
  // share one hold of the lock: a card that comes meanwhile is either seen
  // by the scan or reported once the ring exists.
  if (firstUse) vylo::platform::StorageCardWatcher::start(driveChanged);
  Roots roots;
  int32_t opened;
  {
    std::lock_guard<std::mutex> guard(RootTable::lock());
    if (firstUse) scanLocked();
    opened = OPL_file_openRootEvents();
    // Without a ring the table is kept empty, so the next listing scans afresh.
    if (opened != 0 && users == 0) RootTable::clear();
    for (int32_t slot = 0; opened == 0 && slot < RootTable::kSlots; slot++) {
      if (RootTable::name(slot) != nullptr) roots.emplace_back(RootTable::name(slot), RootTable::path(slot));
    }
  }
  if (opened != 0) {
    if (firstUse) vylo::platform::StorageCardWatcher::stop();
    return -1;
  }
  // The Strings are made outside the lock: a notification never waits for the heap.
  return roots.empty() ? 0 : OPL_file_fillRootLists(holder, roots);
}

int32_t OPL_file_releaseRoots() {
  bool last;
  {
    std::lock_guard<std::mutex> guard(RootTable::lock());
    OPL_file_closeRootEvents();
    last = ring == nullptr;
    if (last) RootTable::clear();
  }
  // Outside the lock: the watcher may be waiting for it in a notification.
  if (last) vylo::platform::StorageCardWatcher::stop();
  return 0;
}

void OPL_file_rootChanged(int32_t kind, const uint16_t* path1, const uint16_t* path2) {
  std::lock_guard<std::mutex> guard(RootTable::lock());
  if (ring == nullptr || path1 == nullptr || path2 == nullptr || path1[0] == 0 || path2[0] == 0) return;
  if (kind != 0 && kind != 1) return;
  std::vector<uint16_t> name = rootText(path1), path = rootText(path2);
  // A full ring loses the event; the table changes all the same.
  Vylo_postEvent(ring, 0, kRootChannel, kind, "ss", name.data(), static_cast<int32_t>(name.size()), path.data(),
                 static_cast<int32_t>(path.size()));
  if (kind == 0) {
    OPL_file_addRoot(utf8Of(name).c_str(), utf8Of(path).c_str());
  } else {
    OPL_file_removeRoot(utf8Of(name).c_str());
  }
}

namespace vylo::native {

void notifyDriveChange(int32_t kind, const char* folder) {
  if (folder == nullptr) return;
  std::vector<uint16_t> path(static_cast<size_t>(Utf8::countChars(folder)) + 2, 0);
  path[0] = '\\';
  Utf8::decode(folder, path.data() + 1);
  OPL_file_rootChanged(kind, path.data(), path.data());
  OPL_os_wakeVM();
}

}  // namespace vylo::native
