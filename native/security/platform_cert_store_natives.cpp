// Natives of com.vylo.security.PlatformCertStore: the platform's trusted
// roots as a list read at open, handed out one by one at next and dropped at
// free. The list is one global: the root store builds that use it are
// serialised by the Java side.
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "generated/rom_layout.h"
#include "platform/root_certificates.h"
#include "vm/native_call_state.h"
#include "layout/object_layout.h"
#include "vm/upcalls.h"

using namespace vylo;

namespace {

constexpr int32_t kOutOfMemory = 18;

std::vector<platform::RootCertificate>* certificates;  // between open and free
size_t cursor;

template <typename T>
T& javaField(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

}  // namespace

extern "C" {

// Reads on the native stack: directory walks and file reads are C library work.
void vylo_native_PlatformCertStore_open() {
  delete certificates;
  certificates = new (std::nothrow) std::vector<platform::RootCertificate>(platform::readRootCertificates());
  cursor = 0;
}

void vylo_native_PlatformCertStore_free() {
  delete certificates;
  certificates = nullptr;
  cursor = 0;
}

ObjectHeader* vylo_native_PlatformCertStore_next(int32_t first, ObjectHeader* entry) {
  namespace f = romlayout::RootEntry;
  if (first != 0) cursor = 0;
  if (certificates == nullptr || cursor >= certificates->size() || entry == nullptr) return nullptr;
  const platform::RootCertificate& root = (*certificates)[cursor++];
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&entry);
  ArrayObject* der = Vylo_NewByteArray(static_cast<int32_t>(root.der.size()));
  if (der == nullptr) Vylo_ThrowByKind(kOutOfMemory);
  if (!root.der.empty()) std::memcpy(arrayData<uint8_t>(der), root.der.data(), root.der.size());
  javaField<ArrayObject*>(entry, f::field_der) = der;
  StringObject* source = Vylo_NewStringUTF(root.name.c_str());
  javaField<StringObject*>(entry, f::field_source) = source;
  NativeCalls::restoreTop(top);
  return entry;
}

}  // extern "C"
