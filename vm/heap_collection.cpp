// The heap's side of a collection: when collections run, what surrounds
// them (the stack reserve, the no-reentry rule, pauses, the verifier) and
// the free list they hand back.
#include <time.h>

#include <cstdio>
#include <typeinfo>

#include "vm/heap.h"
#include "vm/heap_verifier.h"
#include "vm/stack_limit.h"
#include "vm/throw.h"

namespace vylo {

namespace {

uint64_t microsNow() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}

struct Pauses {
  bool reserveOpened = false;
  int callerPinMode = 0;
  uint64_t collect = 0;
  uint64_t compact = 0;
  bool compacted = false;
};
Pauses pauses;

}  // namespace

void Heap::beginCollection() {
  closeRegion();
  collecting_ = true;
  collections_++;
  pauses = Pauses{};
  // Plain C (no limit) has no reserve to open.
  pauses.reserveOpened = StackLimit::current() != 0 && StackLimit::openReserve();
  // The collectors run unpinned; the caller's pin request holds for its retry.
  pauses.callerPinMode = pinMode_;
  pinMode_ = 0;
}

void Heap::sweep() {
  if (collector_ == nullptr) return;
  uint64_t start = logging_ ? microsNow() : 0;
  collector_->collect();
  if (logging_) pauses.collect += microsNow() - start;
  if (verifying_) HeapVerifier::verify("after a collection");
}

void Heap::compact() {
  if (compactor_ == nullptr) return;
  if (verifying_) HeapVerifier::notePinned();
  uint64_t start = logging_ ? microsNow() : 0;
  compactor_->collect();
  pauses.compacted = true;
  if (logging_) pauses.compact += microsNow() - start;
  if (verifying_) HeapVerifier::verify("after a compaction");
}

void Heap::endCollection() {
  pinMode_ = pauses.callerPinMode;
  if (pauses.reserveOpened) StackLimit::closeReserve();
  lastRequest_ = kNoLastRequest;
  rover_ = &freeHead_;
  collecting_ = false;
  if (logging_) {
    std::fprintf(stderr, "gc: collect %lu us, compact %lu us, live %lu bytes, free %lu bytes\n",
                 static_cast<unsigned long>(pauses.collect), static_cast<unsigned long>(pauses.compact),
                 static_cast<unsigned long>(bytesInUse_), static_cast<unsigned long>(freeMemory()));
  }
}

void Heap::fullCollection() {
  beginCollection();
  sweep();
  compact();
  endCollection();
}

uint8_t* Heap::allocSlow(uint32_t size) {
  uint32_t n = failedRequest_ != 0 ? failedRequest_ : roundUp(size);
  // Cleanup calls of a running collection get no second one.
  if (collecting_ || collector_ == nullptr) {
    pinMode_ = 0;
    return nullptr;
  }
  beginCollection();
  sweep();
  int pinMode = pauses.callerPinMode;
  uint8_t* object = nullptr;
  if (bytesInUse_ + n <= totalBytes_) {
    pinMode_ = pinMode;
    object = allocFast(n);
    pinMode_ = 0;
    // Enough bytes, but no block holds them: slide the objects together.
    if (object == nullptr) {
      compact();
      pinMode_ = pinMode;
      object = allocFast(n);
      pinMode_ = 0;
    }
  }
  if (object != nullptr) pauses.callerPinMode = 0;  // the retry used the caller's pin request
  endCollection();
  if (object == nullptr) pinMode_ = 0;
  return object;
}

void Heap::runCollector() {
  if (collecting_) return;
  beginCollection();
  sweep();
  endCollection();
}

void Heap::gc(int minFreePercent) {
  // 64-bit product: free * 100 overflows an int from 21 MB free.
  if (minFreePercent < 100 && totalBytes_ != 0 &&
      static_cast<uint64_t>(freeMemory()) * 100 / totalBytes_ > static_cast<uint64_t>(minFreePercent)) {
    return;
  }
  if (collecting_) return;
  fullCollection();
}

void Heap::registerCollector(Collector* c) {
  if (collector_ != nullptr && typeid(*collector_) != typeid(*c)) {
    Throw::raiseWithMessage(KnownClass::RuntimeException, "Collector already registered");
  }
  collector_ = c;
}

void Heap::registerCompactor(Collector* c) {
  if (compactor_ != nullptr && typeid(*compactor_) != typeid(*c)) {
    Throw::raiseWithMessage(KnownClass::RuntimeException, "Compactor already registered");
  }
  compactor_ = c;
}

void FreeListBuilder::add(uint32_t from, uint32_t to) {
  if (to - from < Heap::kGranule) return;
  auto* block = reinterpret_cast<FreeBlock*>(from);
  block->selfPlus16 = from + 16;
  block->zero = 0;
  block->next = Heap::freeListEnd();
  block->size = to - from;
  block->bitmap = reinterpret_cast<uint32_t>(Heap::bitmapArray());
  *tail_ = block;
  tail_ = &block->next;
}

void Heap::initFreeList(FreeBlock* head, uint32_t bytesInUse) {
  freeHead_ = head;
  rover_ = &freeHead_;
  lastRequest_ = kNoLastRequest;
  bytesInUse_ = bytesInUse;
}

}  // namespace vylo
