// What the form natives read out of the Java screens, commands and
// graphics they are given: fields at the offsets of the ROM layout.
// A screen's or command's native id is an Integer in its peer data; null
// peer data means it has no native peer.
#pragma once

#include <cstdint>

#include "generated/rom_layout.h"
#include "vm/object_layout.h"

namespace vylo::form {

template <typename T>
T& javaField(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

inline ObjectHeader* refField(ObjectHeader* object, int offset) { return javaField<ObjectHeader*>(object, offset); }

inline bool hasPeer(ObjectHeader* displayable) {
  return displayable != nullptr && refField(displayable, romlayout::Displayable::field_data) != nullptr;
}

// The id in the peer data; call only when hasPeer.
inline int32_t peerId(ObjectHeader* displayable) {
  return javaField<int32_t>(refField(displayable, romlayout::Displayable::field_data), romlayout::Integer::field_value);
}

inline bool isFullScreen(ObjectHeader* canvas) {
  return canvas != nullptr && javaField<uint8_t>(canvas, romlayout::Canvas::field_fullScreenMode) != 0;
}

// The commands of a screen, in list order.
struct CommandsOf {
  explicit CommandsOf(ObjectHeader* displayable) {
    ObjectHeader* list = refField(displayable, romlayout::Displayable::field_commands);
    if (list == nullptr) return;
    count = javaField<int32_t>(list, romlayout::ObjectList::field_count);
    elements = reinterpret_cast<ObjectHeader**>(
        reinterpret_cast<uint8_t*>(refField(list, romlayout::ObjectList::field_elements)) + array::kData);
  }
  int32_t count = 0;
  ObjectHeader** elements = nullptr;
};

}  // namespace vylo::form
