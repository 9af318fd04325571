#include "vm/backtrace.h"

#include "vm/heap.h"
#include "vm/known_classes.h"
#include "vm/throw.h"

namespace vylo {

namespace {
ObjectHeader*& fieldAt(ObjectHeader* o, int offset) {
  return *reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(o) + offset);
}

// A few words: kept a loop, which costs less than a call of memcpy.
__attribute__((optimize("no-tree-loop-distribute-patterns"))) void copyWords(uint32_t* to, const uint32_t* from,
                                                                             int n) {
  for (int i = 0; i < n; i++) to[i] = from[i];
}
}  // namespace

ObjectHeader* Backtrace::last_ = nullptr;

ObjectHeader* Backtrace::recordAtCurrentRecord(ObjectHeader* throwable) {
  if (!NativeCalls::active()) return throwable;
  const RegisterSaveRecord* record = NativeCalls::currentRecord();
  return recordThrowPoint(throwable, record->pc, record->fp);
}

int Backtrace::gather(uint32_t pc, uint32_t fp, uint32_t* out, int room, int limit) {
  RegisterSaveRecord* record = NativeCalls::currentRecord();
  int frames = 0;
  while (pc != 0 && frames < limit) {
    if (frames < room) out[frames] = pc;
    frames++;
    uint32_t caller = fp != 0 ? callerFpOf(fp) : 0;
    if (caller > fp) {  // frames lie at rising addresses
      pc = returnAddressOf(fp) - 4;
      fp = caller;
      continue;
    }
    if (caller != 0) break;  // a corrupt chain
    // The chain ends where C code called Java: continue below the upcall
    // at the compiled code that called that C code.
    record = NativeCalls::previousRecord(record);
    if (record == nullptr || record->fp == 0) break;
    pc = record->pc;
    fp = record->fp;
  }
  return frames;
}

ObjectHeader* Backtrace::recordThrowPoint(ObjectHeader* throwable, uint32_t pc, uint32_t fp) {
  fieldAt(throwable, layout::Throwable::backtrace) = nullptr;
  if (!NativeCalls::active()) return throwable;
  // Gathered first, so that one array holds them all; a deeper stack is
  // walked again into the array.
  constexpr int kGathered = 32;
  uint32_t gathered[kGathered];
  int frames = gather(pc, fp, gathered, kGathered, backtrace::kMaxFrames);
  if (frames == 0) return throwable;
  if (frames <= kGathered && last_ != nullptr) {
    const auto* last = reinterpret_cast<const ArrayObject*>(last_);
    const uint32_t* words = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(last) + array::kData);
    bool same = last->length == frames;
    for (int i = 0; same && i < frames; i++) same = words[i] == gathered[i];
    if (same) {
      fieldAt(throwable, layout::Throwable::backtrace) = last_;
      return throwable;
    }
  }
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&throwable);  // moved by a compaction
  ArrayObject* pcs = Heap::newArrayOrNull(frames, KnownClass::IntArray);
  while (pcs == nullptr && frames > 1) {
    frames /= 2;  // the innermost frames that fit
    pcs = Heap::newArrayOrNull(frames, KnownClass::IntArray);
  }
  NativeCalls::restoreTop(top);
  if (pcs == nullptr) return throwable;
  uint32_t* slots = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pcs) + array::kData);
  if (frames <= kGathered) {
    copyWords(slots, gathered, frames);
    last_ = &pcs->header;
  } else {
    gather(pc, fp, slots, frames, frames);
  }
  fieldAt(throwable, layout::Throwable::backtrace) = &pcs->header;
  return throwable;
}

uint32_t Backtrace::pcAt(const ObjectHeader* throwable, int i) {
  const auto* pcs = reinterpret_cast<const ArrayObject*>(fieldAt(const_cast<ObjectHeader*>(throwable),
                                                                 layout::Throwable::backtrace));
  if (pcs == nullptr || i < 0 || i >= pcs->length) return 0;
  return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pcs) + array::kData)[i];
}

}  // namespace vylo
