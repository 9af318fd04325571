// What the form natives read out of the Java screens, items, commands and
// graphics they are given: fields at the offsets of the ROM layout.
// A screen's, item's or command's native id is an Integer in its peer data;
// null peer data means it has no native peer.
#pragma once

#include <cstdint>

#include "generated/rom_layout.h"
#include "layout/object_layout.h"

namespace vylo::form {

template <typename T>
T& javaField(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

inline ObjectHeader* refField(ObjectHeader* object, int offset) { return javaField<ObjectHeader*>(object, offset); }

// The Integer in a peer data field, or nullptr when the object has no peer.
inline ObjectHeader* peerData(ObjectHeader* object, int dataField) {
  return object == nullptr ? nullptr : refField(object, dataField);
}

inline bool hasPeer(ObjectHeader* displayable) {
  return peerData(displayable, romlayout::Displayable::field_data) != nullptr;
}

// The id in the peer data; call only when hasPeer.
inline int32_t peerId(ObjectHeader* displayable) {
  return javaField<int32_t>(refField(displayable, romlayout::Displayable::field_data), romlayout::Integer::field_value);
}

inline bool itemHasPeer(ObjectHeader* item) { return peerData(item, romlayout::Item::field_data) != nullptr; }

// An item's id, or 0 for a null item or one without a peer.
inline int32_t itemIdOrZero(ObjectHeader* item) {
  ObjectHeader* data = peerData(item, romlayout::Item::field_data);
  return data == nullptr ? 0 : javaField<int32_t>(data, romlayout::Integer::field_value);
}

inline bool isFullScreen(ObjectHeader* canvas) {
  return canvas != nullptr && javaField<uint8_t>(canvas, romlayout::Canvas::field_fullScreenMode) != 0;
}

// A boolean[]: one byte per flag.
struct FlagsOf {
  explicit FlagsOf(ObjectHeader* array)
      : count(array == nullptr ? 0 : reinterpret_cast<ArrayObject*>(array)->length),
        flags(array == nullptr ? nullptr : arrayData<uint8_t>(reinterpret_cast<ArrayObject*>(array))) {}
  int32_t count;
  const uint8_t* flags;
};

// The commands of a screen or an item, in list order.
struct CommandsOf {
  explicit CommandsOf(ObjectHeader* displayable) : CommandsOf(displayable, romlayout::Displayable::field_commands) {}
  CommandsOf(ObjectHeader* object, int listField) {
    ObjectHeader* list = refField(object, listField);
    if (list == nullptr) return;
    count = javaField<int32_t>(list, romlayout::ObjectList::field_count);
    elements = reinterpret_cast<ObjectHeader**>(
        reinterpret_cast<uint8_t*>(refField(list, romlayout::ObjectList::field_elements)) + array::kData);
  }
  int32_t count = 0;
  ObjectHeader** elements = nullptr;
};

}  // namespace vylo::form
