// Natives of com.vylo.ams.BuiltInIconProvider: the built-in icons by name.
#include <cstdint>
#include <cstring>

#include "native/ams/built_in_icons.h"
#include "layout/object_layout.h"
#include "vm/upcalls.h"

using namespace vylo;

namespace {

// The icon whose file name the string spells exactly, or null.
const ams::BuiltInIcon* iconNamed(const StringObject* name) {
  const uint16_t* chars = stringChars(name);
  for (int32_t i = 0; i < ams::kBuiltInIconCount; i++) {
    const char* candidate = ams::kBuiltInIcons[i].name;
    int32_t length = static_cast<int32_t>(std::strlen(candidate));
    if (length != name->count) continue;
    int32_t k = 0;
    while (k < length && chars[k] == static_cast<uint8_t>(candidate[k])) k++;
    if (k == length) return &ams::kBuiltInIcons[i];
  }
  return nullptr;
}

}  // namespace

extern "C" {

// A new byte array holding the PNG, or null for an unknown name.
ArrayObject* vylo_native_BuiltInIconProvider_iconBytes(StringObject* name) {
  const ams::BuiltInIcon* icon = name == nullptr ? nullptr : iconNamed(name);
  if (icon == nullptr) return nullptr;
  ArrayObject* bytes = Vylo_NewByteArray(static_cast<int32_t>(icon->size));
  std::memcpy(arrayData<uint8_t>(bytes), icon->png, icon->size);
  return bytes;
}

}  // extern "C"
