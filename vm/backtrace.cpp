#include "vm/backtrace.h"

#include "vm/heap.h"
#include "vm/known_classes.h"
#include "vm/throw.h"

namespace vylo {

namespace {
ObjectHeader*& fieldAt(ObjectHeader* o, int offset) {
  return *reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(o) + offset);
}
uint32_t& pcSlot(ObjectHeader* chunk, int i) {
  return *reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(chunk) + layout::BacktraceChunk::pc0 + 4 * i);
}
}  // namespace

void Backtrace::recordAtCurrentRecord(ObjectHeader* throwable) {
  if (!NativeCalls::active()) return;
  const RegisterSaveRecord* record = NativeCalls::currentRecord();
  recordThrowPoint(throwable, record->pc, record->fp);
}

void Backtrace::recordThrowPoint(ObjectHeader* throwable, uint32_t pc, uint32_t fp) {
  fieldAt(throwable, layout::Throwable::backtrace) = nullptr;
  ClassDescriptor* chunkClass = KnownClasses::find(KnownClass::BacktraceChunk);
  if (chunkClass == nullptr || !NativeCalls::active()) return;
  // Both are moved by a compaction while chunks are allocated.
  ObjectHeader* last = nullptr;
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&throwable);
  NativeCalls::pushRoot(&last);
  int used = backtrace::kPcsPerChunk;
  walk(pc, fp, [&](uint32_t address) {
    if (used == backtrace::kPcsPerChunk) {
      ObjectHeader* chunk = Heap::newObjectOrNull(chunkClass);
      if (chunk == nullptr) return false;  // keep what fits
      if (last == nullptr) {
        fieldAt(throwable, layout::Throwable::backtrace) = chunk;
      } else {
        fieldAt(last, layout::BacktraceChunk::next) = chunk;
      }
      last = chunk;
      used = 0;
    }
    pcSlot(last, used++) = address;
    return true;
  });
  NativeCalls::restoreTop(top);
}

uint32_t Backtrace::pcAt(const ObjectHeader* throwable, int i) {
  ObjectHeader* chunk = fieldAt(const_cast<ObjectHeader*>(throwable), layout::Throwable::backtrace);
  for (; chunk != nullptr && i >= backtrace::kPcsPerChunk; i -= backtrace::kPcsPerChunk) {
    chunk = fieldAt(chunk, layout::BacktraceChunk::next);
  }
  return chunk == nullptr || i < 0 ? 0 : pcSlot(chunk, i);
}

}  // namespace vylo
