#include "vm/backtrace.h"

#include "vm/heap.h"
#include "vm/known_classes.h"
#include "vm/throw.h"

namespace vylo {

namespace {
ObjectHeader*& fieldAt(ObjectHeader* o, int offset) {
  return *reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(o) + offset);
}
}  // namespace

void Backtrace::recordAtCurrentRecord(ObjectHeader* throwable) {
  if (!NativeCalls::active()) return;
  const RegisterSaveRecord* record = NativeCalls::currentRecord();
  recordThrowPoint(throwable, record->pc, record->fp);
}

void Backtrace::recordThrowPoint(ObjectHeader* throwable, uint32_t pc, uint32_t fp) {
  fieldAt(throwable, layout::Throwable::backtrace) = nullptr;
  if (!NativeCalls::active()) return;
  // Gathered first, so that one array holds them all; a deeper stack is
  // walked again into the array.
  constexpr int kGathered = 32;
  uint32_t gathered[kGathered];
  int frames = 0;
  walk(pc, fp, [&](uint32_t address) {
    if (frames < kGathered) gathered[frames] = address;
    return ++frames, true;
  });
  if (frames == 0) return;
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&throwable);  // moved by a compaction
  ArrayObject* pcs = Heap::newArrayOrNull(frames, KnownClass::IntArray);
  while (pcs == nullptr && frames > 1) {
    frames /= 2;  // the innermost frames that fit
    pcs = Heap::newArrayOrNull(frames, KnownClass::IntArray);
  }
  NativeCalls::restoreTop(top);
  if (pcs == nullptr) return;
  uint32_t* slots = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pcs) + array::kData);
  if (frames <= kGathered) {
    for (int i = 0; i < frames; i++) slots[i] = gathered[i];
  } else {
    int used = 0;
    walk(pc, fp, [&](uint32_t address) {
      slots[used++] = address;
      return used < frames;
    });
  }
  fieldAt(throwable, layout::Throwable::backtrace) = &pcs->header;
}

uint32_t Backtrace::pcAt(const ObjectHeader* throwable, int i) {
  const auto* pcs = reinterpret_cast<const ArrayObject*>(fieldAt(const_cast<ObjectHeader*>(throwable),
                                                                 layout::Throwable::backtrace));
  if (pcs == nullptr || i < 0 || i >= pcs->length) return 0;
  return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pcs) + array::kData)[i];
}

}  // namespace vylo
