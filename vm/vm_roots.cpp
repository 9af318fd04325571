#include "vm/vm_roots.h"

#include <cstring>

#include "vm/build_identity.h"
#include "vm/fatal.h"

namespace vylo {

RootTable VmRoots::copy_;
bool VmRoots::installed_ = false;

void VmRoots::install() {
  const RootTable* rom = romRootTable();
  uint32_t start = rom->slots[root::kStaticAreaStart];
  uint32_t end = rom->slots[root::kStaticAreaEnd];
  VYLO_ASSERT(end >= start);
  // Kernel code reaches these by absolute address; the code store's virtual
  // addresses must never be mistaken for them.
  if ((start >> 24) == 0x55 || ((end - 1) >> 24) == 0x55) fatalError("static area inside the code store's range");
  std::memset(reinterpret_cast<void*>(start), 0, end - start);
  copy_ = *rom;
  // The ROM cannot hold its own executable's build id; the copy names it.
  copy_.slots[root::kImageDisplacement] = buildIdentityWord();
  installed_ = true;
}

bool sameChars(const StringObject* a, const StringObject* b) {
  if (a->count != b->count) return false;
  return std::memcmp(stringChars(a), stringChars(b), 2 * static_cast<size_t>(a->count)) == 0;
}

int32_t stringHash(const StringObject* s) {
  uint32_t h = 0;
  const uint16_t* chars = stringChars(s);
  for (int32_t i = 0; i < s->count; i++) h = 31 * h + chars[i];
  return static_cast<int32_t>(h);
}

StringObject* VmRoots::getProperty(const StringObject* key) {
  ArrayObject* table = romPropertyTable();
  if (table == nullptr || key == nullptr) return nullptr;
  auto* bucket = arrayData<ArrayObject*>(table)[stringHash(key) & (table->length - 1)];
  if (bucket == nullptr) return nullptr;
  StringObject** pairs = arrayData<StringObject*>(bucket);
  for (int32_t i = 0; i + 1 < bucket->length; i += 2) {
    if (pairs[i] != nullptr && sameChars(pairs[i], key)) return pairs[i + 1];
  }
  return nullptr;
}

}  // namespace vylo
