// Natives of PIM items: commit reads the Java item into an item description
// for the back end (native/pim/pim_list.h); removal and the item's
// categories. The store keeps no categories.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "classes/utf8.h"
#include "generated/rom_layout.h"
#include "native/pim/pim_item_description.h"
#include "native/pim/pim_list.h"
#include "vm/heap.h"
#include "vm/known_classes.h"
#include "vm/upcalls.h"

using namespace vylo;
using vylo::pim::PimFieldDescription;
using vylo::pim::PimFieldValue;
using vylo::pim::PimItemDescription;
using vylo::pim::PimList;
namespace list_fields = vylo::romlayout::PIMListImpl;
namespace item_fields = vylo::romlayout::PIMItemImpl;
namespace value_fields = vylo::romlayout::PIMFieldValues;
namespace rule_fields = vylo::romlayout::RepeatRule;

namespace {

// Copies a Java item into plain C++ data before the back end sees it, and brings the answer back
// as a Java object. A commit runs through readFields and readRepeat into a description, and the
// uid it yields returns as a string. Enumeration keeps no cursor: the uid of the previous item
// says where to go on. Commit, removal and enumeration all need a natively open list. Helpers
// report failure as an empty or false result, which the natives turn into an exception or, for
// enumeration, into null.
const char kPimException[] = "javax/microedition/pim/PIMException";
constexpr int32_t kEventList = 2;
// PIMItem data types.
enum DataType : int32_t { kBinary = 0, kBoolean, kDate, kInt, kString, kStringArray };

// Reads by memcpy, so the offset need not be aligned for T. The result is a copy: changing it does
// not change the object, which must not be null.
template <typename T>
T fieldOf(ObjectHeader* object, int offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<uint8_t*>(object) + offset, sizeof(T));
  return value;
}

[[noreturn]] void throwPimException() {
  Vylo_ThrowByClassName(kPimException);
  Vylo_ThrowByKind(18);  // only without the exception class in the library
}

// A null Java string becomes "", so callers cannot tell it from an empty one.
std::string utf8Of(StringObject* s) {
  std::string out;
  if (s != nullptr) Utf8::append(out, stringChars(s), s->count);
  return out;
}

PimList* listOf(ObjectHeader* list) {
  // Closing clears both the flag and the handle, so the flag is tested before the handle is taken
  // as a pointer.
  if (list == nullptr || fieldOf<uint8_t>(list, list_fields::field_nativelyOpen) == 0) return nullptr;
  return reinterpret_cast<PimList*>(static_cast<intptr_t>(fieldOf<int32_t>(list, list_fields::field_nativeHandle)));
}

int valuesOffset(int32_t type) {
  switch (type) {
    case kBoolean: return romlayout::BooleanFieldValues::field_values;
    case kDate: return romlayout::DateFieldValues::field_values;
    case kInt: return romlayout::IntFieldValues::field_values;
    case kString: return romlayout::StringFieldValues::field_values;
    // Serves string arrays. kBinary would land here too, but readFields drops it first.
    default: return romlayout::StringArrayFieldValues::field_values;
  }
}

// One value of a value list; binary values have no place in the store.
void readValue(ObjectHeader* values, int32_t type, int32_t i, PimFieldValue& out) {
  auto* array = fieldOf<ArrayObject*>(values, valuesOffset(type));
  switch (type) {
    case kBoolean: out.flag = arrayData<uint8_t>(array)[i] != 0; break;
    // Dates take 8 bytes each, so value 2 is read from bytes 16 to 23. Copying bytes asks for no
    // 8-byte alignment of the array data.
    case kDate: std::memcpy(&out.date, arrayData<uint8_t>(array) + 8 * i, 8); break;
    case kInt: out.number = arrayData<int32_t>(array)[i]; break;
    case kString: out.text = utf8Of(arrayData<StringObject*>(array)[i]); break;
    case kStringArray: {
      ArrayObject* strings = arrayData<ArrayObject*>(array)[i];
      // A null array leaves elements empty, while a null string inside it is added as "", so later
      // elements keep their positions.
      for (int32_t k = 0; strings != nullptr && k < strings->length; k++)
        out.elements.push_back(utf8Of(arrayData<StringObject*>(strings)[k]));
      break;
    }
    default: break;
  }
}

void readFields(ObjectHeader* item, PimItemDescription& out) {
  auto* lists = fieldOf<ArrayObject*>(item, item_fields::field_fieldValues);
  for (int32_t i = 0; lists != nullptr && i < lists->length; i++) {
    ObjectHeader* values = arrayData<ObjectHeader*>(lists)[i];
    if (values == nullptr) continue;
    int32_t type = fieldOf<int32_t>(values, value_fields::field_dataType);
    // Drops the whole field, not single values, and keeps valuesOffset and readValue to the types
    // they handle.
    if (type < kBoolean || type > kStringArray) continue;
    PimFieldDescription field;
    field.field = fieldOf<int32_t>(values, value_fields::field_field);
    int32_t count = fieldOf<int32_t>(values, value_fields::field_count);
    auto* attributes = fieldOf<ArrayObject*>(values, value_fields::field_attributes);
    // The count bounds the loop, not the array lengths: attributes and the value array must both
    // hold at least count entries.
    for (int32_t v = 0; v < count; v++) {
      PimFieldValue value;
      value.attributes = arrayData<int32_t>(attributes)[v];
      readValue(values, type, v, value);
      field.values.push_back(std::move(value));
    }
    // A field whose count is 0 is still passed on, with an empty value list.
    out.fields.push_back(std::move(field));
  }
}

void readRepeat(ObjectHeader* rule, PimItemDescription& out) {
  if (rule == nullptr) return;
  out.hasRepeat = true;
  pim::PimRepeatDescription& r = out.repeat;
  r.frequency = fieldOf<int32_t>(rule, rule_fields::field_frequency);
  r.count = fieldOf<int32_t>(rule, rule_fields::field_count);
  r.interval = fieldOf<int32_t>(rule, rule_fields::field_interval);
  r.dayInWeek = fieldOf<int32_t>(rule, rule_fields::field_dayInWeek);
  r.dayInMonth = fieldOf<int32_t>(rule, rule_fields::field_dayInMonth);
  r.monthInYear = fieldOf<int32_t>(rule, rule_fields::field_monthInYear);
  r.end = fieldOf<int64_t>(rule, rule_fields::field_end);
  // INT64_MIN in the rule marks a missing end date. It is also copied into end, so test hasEnd
  // before using that value.
  r.hasEnd = r.end != INT64_MIN;
}

// The new uid, or empty when the commit failed. The description is gone
// before the caller throws.
std::string commit(ObjectHeader* item) {
  ObjectHeader* list = fieldOf<ObjectHeader*>(item, item_fields::field_list);
  PimList* backEnd = listOf(list);
  if (backEnd == nullptr) return {};
  PimItemDescription description;
  // A null uid turns into "", which the back end takes as a new item and answers with a fresh id.
  description.uid = utf8Of(fieldOf<StringObject*>(item, item_fields::field_uid));
  readFields(item, description);
  // The repeat offset belongs to EventImpl, so it must not be applied to items of the other lists.
  if (fieldOf<int32_t>(list, list_fields::field_type) == kEventList)
    readRepeat(fieldOf<ObjectHeader*>(item, romlayout::EventImpl::field_repeat), description);
  pim::Bytes result;
  // A result of 8 bytes or fewer has no room for an id after the two words. For id 0x1a2 the
  // result is 12 bytes: 8 of the words, "1a2" and the 0 byte that ends the string built below.
  if (backEnd->commitItem(description, result) == pim::kPimFailure || result.size() <= 8) return {};
  // Two words the store answers, then the hex id and its 0 byte.
  return std::string(reinterpret_cast<const char*>(result.data()) + 8);
}

// The record of the item after the previous one, empty at the end, when the
// previous item has no uid or on failure.
pim::Bytes recordAfter(ObjectHeader* previous, ObjectHeader* list) {
  pim::Bytes record;
  PimList* backEnd = listOf(list);
  if (backEnd == nullptr) return record;
  // Id 0 asks for the first item, which is what a null previous item means.
  uint32_t oid = 0;
  if (previous != nullptr) {
    std::string uid = utf8Of(fieldOf<StringObject*>(previous, item_fields::field_uid));
    char* end = nullptr;
    // Eight hex digits are the most that fit in 32 bits, so longer text is refused instead of
    // being cut by the cast.
    oid = uid.empty() || uid.size() > 8 ? 0 : static_cast<uint32_t>(std::strtoul(uid.c_str(), &end, 16));
    // The test for 0 must come first: for an empty or overlong uid, strtoul never ran and end is
    // still null. Text such as "12g" stops at the "g" and is refused.
    if (oid == 0 || *end != '\0') return record;
  }
  if (backEnd->itemAfter(oid, record) == pim::kPimFailure) record.clear();
  return record;
}

bool removeItem(ObjectHeader* self, ObjectHeader* item) {
  PimList* backEnd = listOf(self);
  // The temporary uid string is destroyed before this returns, so the natives throw with no string
  // alive.
  return backEnd != nullptr && backEnd->removeItem(utf8Of(fieldOf<StringObject*>(item, item_fields::field_uid))) == 0;
}

}  // namespace

extern "C" {

// The inner block destroys the C++ string before the throw, which may leave without running
// destructors. A failed commit gives an empty text, so uid stays null.
StringObject* vylo_native_PIMItemImpl_nativeCommit(ObjectHeader* self) {
  StringObject* uid = nullptr;
  {
    std::string text = commit(self);
    if (!text.empty()) uid = Vylo_NewStringUTF(text.c_str());
  }
  if (uid == nullptr) throwPimException();
  return uid;
}

ArrayObject* vylo_native_PIMItemEnumeration_nativeNext(ObjectHeader*, ObjectHeader* previous, ObjectHeader* list) {
  ArrayObject* array = nullptr;
  {
    pim::Bytes record = recordAfter(previous, list);
    // The end of the list, a closed list and a failed read all give null here, without an
    // exception.
    if (record.empty()) return nullptr;
    // The variant that answers null on lack of memory lets the record be freed at the end of the
    // block before the error is thrown.
    array = Heap::newArrayOrNull(static_cast<int32_t>(record.size()), KnownClass::ByteArray);
    if (array != nullptr) std::memcpy(arrayData<uint8_t>(array), record.data(), record.size());
  }
  if (array == nullptr) Vylo_ThrowByKind(18);
  return array;
}

ArrayObject* vylo_native_PIMItemImpl_nativeCategories(ObjectHeader*) { return Vylo_NewByteArray(0); }
int32_t vylo_native_PIMItemImpl_nativeMaxCategories(ObjectHeader*) { return 0; }

// Throws when the list is closed, the uid is not a valid id, or the store lacks or cannot remove
// the item. The two removals below follow the same rule.
void vylo_native_ContactListImpl_nativeRemove(ObjectHeader* self, ObjectHeader* item) {
  if (!removeItem(self, item)) throwPimException();
}

void vylo_native_EventListImpl_nativeRemove(ObjectHeader* self, ObjectHeader* item) {
  if (!removeItem(self, item)) throwPimException();
}

void vylo_native_ToDoListImpl_nativeRemove(ObjectHeader* self, ObjectHeader* item) {
  if (!removeItem(self, item)) throwPimException();
}

}  // extern "C"
