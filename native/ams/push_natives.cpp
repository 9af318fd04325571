// The push list's natives for com.vylo.ams.PushRegistryImpl. They answer
// codes (push_list.h) that the Java side raises as exceptions; entries cross
// as ids. Strings reach the list as Latin-1; a character above U+00FF makes
// a field unusable.
#include <string>

#include "native/ams/push_list.h"
#include "layout/object_layout.h"
#include "vm/upcalls.h"

using namespace vylo;
using namespace vylo::ams;

namespace {

// Latin-1 bytes of a Java string; false for null or a character above U+00FF.
bool latin1(const StringObject* s, std::string* out) {
  if (s == nullptr) return false;
  const uint16_t* chars = stringChars(s);
  out->clear();
  for (int32_t i = 0; i < s->count; i++) {
    if (chars[i] > 0xFF) return false;
    out->push_back(static_cast<char>(chars[i]));
  }
  return true;
}

// Null and text with a character above U+00FF both come out empty; the characters latin1 had
// already copied before the bad one are dropped.
std::string latin1OrEmpty(const StringObject* s) {
  std::string text;
  return latin1(s, &text) ? text : std::string();
}

// A field's text waits here while the Java string is made: nothing of C++
// may be alive when that allocation throws.
uint16_t fieldChars[kMaxLineBytes];
// -1 stands for a Java null, 0 for an empty string, so the two stay distinct until keptField runs.
int32_t fieldCount = -1;

// Copies the text out of the entry into the static buffer, cutting it at kMaxLineBytes. Each call
// overwrites the last one's text, so keptField must follow before another field is kept.
void keepField(const std::string* text) {
  fieldCount = -1;
  if (text == nullptr) return;
  fieldCount = static_cast<int32_t>(text->size() < kMaxLineBytes ? text->size() : kMaxLineBytes);
  // The cast through uint8_t stops sign extension where char is signed: byte 0xE9 must become
  // 0x00E9, not 0xFFE9.
  for (int32_t i = 0; i < fieldCount; i++) fieldChars[i] = static_cast<uint8_t>((*text)[i]);
}

StringObject* keptField() { return fieldCount < 0 ? nullptr : Vylo_NewStringChars(fieldChars, fieldCount); }

// Returns the full number of ids, even when the array is null or too short. With 5 ids and an
// array of length 3, three are written and 5 is returned.
int32_t fillIds(const std::vector<int32_t>& ids, ArrayObject* array) {
  if (array != nullptr) {
    int32_t n = ids.size() < static_cast<size_t>(array->length) ? static_cast<int32_t>(ids.size()) : array->length;
    for (int32_t i = 0; i < n; i++) arrayData<int32_t>(array)[i] = ids[i];
  }
  return static_cast<int32_t>(ids.size());
}

int32_t registerCode(StringObject* connection, StringObject* filter, StringObject* midlet, StringObject* storage,
                     StringObject* flagsText, int32_t confirm) {
  PushFields fields;
  if (!latin1(connection, &fields.connection) || !latin1(filter, &fields.filter) || !latin1(midlet, &fields.midlet) ||
      !latin1(storage, &fields.storage) || !latin1(flagsText, &fields.flags)) {
    return kPushIllegalArgument;
  }
  return pushRegister(fields, confirm != 0);
}

// Splits "midlet,storage,0000". For "a.B,s1,0000" the commas stand at 3 and 6, giving "a.B" and
// "s1".
int64_t registerAlarm(StringObject* text, int64_t time) {
  std::string all;
  if (!latin1(text, &all)) return kPushIllegalArgument;
  size_t first = all.find(',');
  // Without the npos test, first + 1 would wrap to 0 and the search would start over.
  size_t second = first == std::string::npos ? first : all.find(',', first + 1);
  // Everything from the second comma on must equal ",0000", so a further field is refused too.
  if (second == std::string::npos || all.compare(second, std::string::npos, ",0000") != 0) return kPushIllegalArgument;
  return pushRegisterAlarm(all.substr(0, first), all.substr(first + 1, second - first - 1), time);
}

}  // namespace

extern "C" {

int32_t vylo_native_PushRegistryImpl_pushRegister(StringObject* connection, StringObject* filter, StringObject* midlet,
                                                  StringObject* storage, StringObject* flagsText, int32_t confirm) {
  return registerCode(connection, filter, midlet, storage, flagsText, confirm);
}

int64_t vylo_native_PushRegistryImpl_pushRegisterAlarm(StringObject* text, uint32_t low, uint32_t high) {
  // The high half is widened before the shift, as shifting 32 bits by 32 is undefined. High 1 and
  // low 0 give 4294967296.
  return registerAlarm(text, static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low));
}

int32_t vylo_native_PushRegistryImpl_pushUnregister(StringObject* connection, StringObject* callerStorage) {
  std::string text;
  // An unusable connection answers as if nothing were registered under it.
  if (!latin1(connection, &text)) return 0;
  return pushUnregister(text, latin1OrEmpty(callerStorage));
}

void vylo_native_PushRegistryImpl_pushMarkSuite(StringObject* storage, int32_t keep) {
  std::string name;
  if (latin1(storage, &name)) pushMarkSuite(name, keep != 0);
}

void vylo_native_PushRegistryImpl_pushRemoveSuite(StringObject* storage, int32_t start, int32_t confirmPhase) {
  std::string name;
  if (latin1(storage, &name)) pushRemoveSuite(name, start != 0, confirmPhase != 0);
}

int32_t vylo_native_PushRegistryImpl_pushList(StringObject* storage, int32_t availableOnly, ArrayObject* ids) {
  std::string name;
  if (!latin1(storage, &name)) return 0;
  return fillIds(pushList(name, availableOnly != 0), ids);
}

int32_t vylo_native_PushRegistryImpl_pushListAll(ArrayObject* ids) { return fillIds(pushListAll(), ids); }

StringObject* vylo_native_PushRegistryImpl_pushField(int32_t entry, int32_t n) {
  // The entry's text is copied before the allocation, so no pointer into the list is held across
  // it.
  keepField(pushField(pushEntryOf(entry), n));
  return keptField();
}

StringObject* vylo_native_PushRegistryImpl_pushLookup(StringObject* connection, int32_t n, StringObject* storage) {
  {
    // The inner block destroys both strings before keptField allocates.
    std::string text;
    std::string name;
    // keepField is skipped when a string is unusable; without this reset the previous call's text
    // would be returned.
    fieldCount = -1;
    if (latin1(connection, &text) && latin1(storage, &name)) keepField(pushLookup(text, n, name));
  }
  return keptField();
}

int32_t vylo_native_PushRegistryImpl_pushWait() { return pushWait(Vylo_currentAsyncRecord()); }

void vylo_native_PushRegistryImpl_pushMarkLaunched(int32_t entry) { pushMarkLaunched(pushEntryOf(entry)); }

void vylo_native_PushRegistryImpl_pushLaunchDone(int32_t entry, int32_t gone) {
  pushLaunchDone(pushEntryOf(entry), gone != 0);
}

void vylo_native_PushRegistryImpl_pushSetRunningSuite(StringObject* storage) {
  // A null or unusable name sets the running suite to the empty string.
  pushSetRunningSuite(latin1OrEmpty(storage));
}

}  // extern "C"
