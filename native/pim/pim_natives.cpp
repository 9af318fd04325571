// Natives of the PIM entry and lists over the back end (native/pim/pim_list.h).
//
// The store connection is counted: the PIM object holds one use, every list
// open natively one more; the first use logs on, the last logs off. Only one
// opening of a list (type, name, mode) holds a back-end list at a time: its
// key stays registered while it is open, and another opening of the same key
// waits in the waiter table until the key is released.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classes/utf8.h"
#include "generated/rom_layout.h"
#include "native/pim/pim_list.h"
#include "vm/async_call.h"
#include "vm/heap.h"
#include "vm/known_classes.h"
#include "vm/listener_waits.h"
#include "vm/native_call_state.h"
#include "vm/native_timers.h"
#include "vm/upcalls.h"

using namespace vylo;
using vylo::pim::PimList;
namespace list_fields = vylo::romlayout::PIMListImpl;

namespace {

const char kPimException[] = "javax/microedition/pim/PIMException";
constexpr int32_t kWaiterGrowth = 16;

int32_t connections = 0;
bool entryConnected = false;  // the PIM object's own use
ListenerEntry* openKeys[3] = {nullptr, nullptr, nullptr};
AsyncCallRecord** waiters = nullptr;
int32_t waiterCount = 0;
int32_t waiterCapacity = 0;

template <typename T>
T& fieldOf(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

[[noreturn]] void throwPimException() {
  Vylo_ThrowByClassName(kPimException);
  Vylo_ThrowByKind(18);  // only without the exception class in the library
}

bool connect() {
  if (connections == 0 && OPL_pim_open() != 0) return false;
  connections++;
  return true;
}

void disconnect() {
  if (connections <= 0 || --connections > 0) return;
  std::free(waiters);
  waiters = nullptr;
  waiterCount = waiterCapacity = 0;
  OPL_pim_close();
}

bool addWaiter(AsyncCallRecord* record) {
  if (waiterCount == waiterCapacity) {
    int32_t capacity = waiterCapacity + kWaiterGrowth;
    auto* grown = static_cast<AsyncCallRecord**>(std::realloc(waiters, capacity * sizeof(AsyncCallRecord*)));
    if (grown == nullptr) return false;
    waiters = grown;
    waiterCapacity = capacity;
  }
  waiters[waiterCount++] = record;
  return true;
}

// True when the record was waiting for a key.
bool takeWaiter(AsyncCallRecord* record) {
  for (int32_t i = 0; i < waiterCount; i++) {
    if (waiters[i] != record) continue;
    waiters[i] = waiters[--waiterCount];
    return true;
  }
  return false;
}

// The key of a list: its requested name and its mode, as UTF-16 (the mode
// is part of the name too, so that a value set under one mode stays there).
std::u16string keyOf(ObjectHeader* self) {
  auto* name = fieldOf<StringObject*>(self, list_fields::field_name);
  std::u16string key;
  if (name != nullptr) key.assign(reinterpret_cast<const char16_t*>(stringChars(name)), name->count);
  key += static_cast<char16_t>('0' + fieldOf<int32_t>(self, list_fields::field_mode));
  return key;
}

void releaseKey(int32_t type, int32_t mode, int32_t handle) { Vylo_wakeListeners(&openKeys[type - 1], handle, mode); }

PimList* listOf(ObjectHeader* self) {
  if (fieldOf<uint8_t>(self, list_fields::field_nativelyOpen) == 0) return nullptr;
  return reinterpret_cast<PimList*>(fieldOf<int32_t>(self, list_fields::field_nativeHandle));
}

void closeList(ObjectHeader* self) {
  PimList* list = listOf(self);
  if (list == nullptr) return;
  releaseKey(fieldOf<int32_t>(self, list_fields::field_type), fieldOf<int32_t>(self, list_fields::field_mode),
             fieldOf<int32_t>(self, list_fields::field_nativeHandle));
  delete list;
  fieldOf<uint8_t>(self, list_fields::field_nativelyOpen) = 0;
  fieldOf<int32_t>(self, list_fields::field_nativeHandle) = 0;
  disconnect();
}

// A cleanup whose close is still pending ends here: the timer goes, and so
// does the list's use of the connection.
int32_t cleanupDone(TimerRecord* timer, int32_t) {
  Vylo_removeTimer(timer);
  std::free(timer);
  disconnect();
  return 1;
}

// Java arrays of what make() answers. The answer is gone before an
// OutOfMemoryError leaves the native.
template <typename Make>
ArrayObject* intArray(Make make) {
  ArrayObject* array;
  {
    pim::Ints values = make();
    array = Heap::newArrayOrNull(static_cast<int32_t>(values.size()), KnownClass::IntArray);
    for (size_t i = 0; array != nullptr && i < values.size(); i++) arrayData<int32_t>(array)[i] = values[i];
  }
  if (array == nullptr) Vylo_ThrowByKind(18);
  return array;
}

template <typename Make>
ArrayObject* byteArray(Make make) {
  ArrayObject* array;
  {
    pim::Bytes bytes = make();
    array = Heap::newArrayOrNull(static_cast<int32_t>(bytes.size()), KnownClass::ByteArray);
    for (size_t i = 0; array != nullptr && i < bytes.size(); i++) arrayData<uint8_t>(array)[i] = bytes[i];
  }
  if (array == nullptr) Vylo_ThrowByKind(18);
  return array;
}

enum class OpenStep { kOpened, kWaiting, kFailed };

// The steps of an opening; the throw is left to the caller, so that no
// string of these steps is live when it leaves the native.
OpenStep openStep(ObjectHeader* self) {
  AsyncCallRecord* record = Vylo_currentAsyncRecord();
  int32_t type = fieldOf<int32_t>(self, list_fields::field_type);
  int32_t mode = fieldOf<int32_t>(self, list_fields::field_mode);
  if (type < 1 || type > 3) return OpenStep::kFailed;
  std::u16string key = keyOf(self);
  const auto* keyChars = reinterpret_cast<const uint16_t*>(key.data());
  auto keyLength = static_cast<int32_t>(key.size());
  // Woken from the waiter table: the key was released, so this call takes it now.
  takeWaiter(record);
  int32_t joined = Vylo_addListenerWait(&openKeys[type - 1], keyChars, keyLength, mode);
  if (joined == listener_result::kNoMemory) return OpenStep::kFailed;
  if (joined == listener_result::kJoined) {
    if (!addWaiter(record)) return OpenStep::kFailed;
    record->words[async_word::kState] = async_state::kWaiting;
    return OpenStep::kWaiting;
  }
  // Logged on before the list exists: a failed log-on leaves nothing open.
  if (!connect()) {
    releaseKey(type, mode, 0);
    return OpenStep::kFailed;
  }
  std::string name;
  auto* nameString = fieldOf<StringObject*>(self, list_fields::field_name);
  if (nameString != nullptr) Utf8::append(name, stringChars(nameString), nameString->count);
  PimList* list = pim::createList(type, name.c_str());
  if (list == nullptr) {
    releaseKey(type, mode, 0);
    disconnect();
    return OpenStep::kFailed;
  }
  auto handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(list));
  fieldOf<int32_t>(self, list_fields::field_nativeHandle) = handle;
  fieldOf<uint8_t>(self, list_fields::field_nativelyOpen) = 1;
  Vylo_setListenerValue(&openKeys[type - 1], keyChars, keyLength, handle);
  return OpenStep::kOpened;
}

}  // namespace

extern "C" {

int32_t vylo_native_PIMImpl_nativeConnect(ObjectHeader*) {
  if (entryConnected) return 0;
  if (!connect()) return pim::kPimFailure;
  entryConnected = true;
  return 0;
}

void vylo_native_PIMImpl_release(ObjectHeader*) {
  if (!entryConnected) return;
  entryConnected = false;
  disconnect();
}

ArrayObject* vylo_native_PIMImpl_nativeListNames(int32_t type) {
  if (type < 1 || type > 3) throwPimException();
  return byteArray([type] {
    pim::Bytes record;
    pim::listNames(type, record);
    return record;
  });
}

StringObject* vylo_native_PIMListImpl_nativeOpen(ObjectHeader* self) {
  OpenStep step = openStep(self);
  if (step == OpenStep::kFailed) throwPimException();
  if (step == OpenStep::kWaiting) return nullptr;
  return Vylo_NewStringUTF(listOf(self)->name());
}

void vylo_native_PIMListImpl_nativeClose(ObjectHeader* self) { closeList(self); }

// The collector's cleanup of a list dropped while open: the close runs with
// a timer record of its own as the current call, since no Java call is there.
void vylo_native_PIMListImpl_release(ObjectHeader* self) {
  if (listOf(self) == nullptr) return;
  auto* timer = static_cast<TimerRecord*>(std::calloc(1, sizeof(TimerRecord)));
  if (timer == nullptr) {
    closeList(self);
    return;
  }
  timer->callback = cleanupDone;
  AsyncCallRecord* previous = AsyncCalls::current();
  AsyncCalls::setCurrent(&timer->record);
  closeList(self);
  AsyncCalls::setCurrent(previous);
  // The back end closes at once: nothing is pending, the timer is not needed.
  std::free(timer);
}

ArrayObject* vylo_native_PIMListImpl_nativeSupportedFields(ObjectHeader* self) {
  PimList* list = listOf(self);
  return intArray([list] { return list != nullptr ? list->supportedFields() : pim::Ints{}; });
}

int32_t vylo_native_PIMListImpl_nativeMaxValues(ObjectHeader* self, int32_t field) {
  PimList* list = listOf(self);
  return list != nullptr ? list->maxValues(field) : 0;
}

ArrayObject* vylo_native_PIMListImpl_nativeSupportedAttributes(ObjectHeader* self, int32_t field) {
  PimList* list = listOf(self);
  return list != nullptr ? intArray([=] { return list->supportedAttributes(field); }) : nullptr;
}

ArrayObject* vylo_native_PIMListImpl_nativeSupportedArrayElements(ObjectHeader* self, int32_t field) {
  PimList* list = listOf(self);
  return list != nullptr ? intArray([=] { return list->supportedArrayElements(field); }) : nullptr;
}

ArrayObject* vylo_native_EventListImpl_nativeRepeatRuleFields(ObjectHeader* self, int32_t frequency) {
  PimList* list = listOf(self);
  return intArray([=] { return list != nullptr ? list->supportedRepeatRuleFields(frequency) : pim::Ints{}; });
}

// The store keeps no categories.
ArrayObject* vylo_native_PIMListImpl_nativeCategories(ObjectHeader*) { return Vylo_NewByteArray(0); }
int32_t vylo_native_PIMListImpl_nativeMaxCategories(ObjectHeader*) { return 0; }
void vylo_native_PIMListImpl_nativeAddCategory(ObjectHeader*, StringObject*) { throwPimException(); }
void vylo_native_PIMListImpl_nativeDeleteCategory(ObjectHeader*, StringObject*) { throwPimException(); }
void vylo_native_PIMListImpl_nativeRenameCategory(ObjectHeader*, StringObject*, StringObject*) { throwPimException(); }

}  // extern "C"
