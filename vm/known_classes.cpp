/*
 * Stores the class pointers in a table indexed by KnownClass and stops the VM, naming the class,
 * when get meets an empty entry.
 */
#include "vm/known_classes.h"

#include <string>

#include "vm/fatal.h"

namespace vylo {

ClassDescriptor* KnownClasses::table_[static_cast<int>(KnownClass::Count)];

const char* KnownClasses::javaName(KnownClass k) {
  static const char* const names[] = {
#define VYLO_KNOWN_NAME(id, name) name,
      VYLO_KNOWN_CLASSES(VYLO_KNOWN_NAME)
#undef VYLO_KNOWN_NAME
  };
  return names[static_cast<int>(k)];
}

ClassDescriptor* KnownClasses::get(KnownClass k) {
  ClassDescriptor* cls = find(k);
  if (cls == nullptr) {
    std::string message = std::string("kernel class missing: ") + javaName(k);
    fatalError(message.c_str());
  }
  return cls;
}

void KnownClasses::clear() {
  // From here find returns null and get is fatal until set is called again.
  for (auto& cls : table_) cls = nullptr;
}

}  // namespace vylo
