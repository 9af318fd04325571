/*
 * Holds one byte sequence in process memory, outside the VM's heap, so that it outlives the run
 * that saved it. A null pointer, not a zero count, means nothing is kept: an empty save is taken
 * back as an empty array.
 */
#include "host/host_restart.h"

#include <cstdlib>
#include <cstring>

#include "vm/upcalls.h"

namespace {

uint8_t staticBlock[vylo::host::kRestartStaticBytes];
uint8_t* kept = nullptr;  // staticBlock, an allocated block, or null
int32_t keptCount = 0;

// The static block must not reach free; a null pointer may.
void forget() {
  if (kept != staticBlock) std::free(kept);
  kept = nullptr;
  keptCount = 0;
}

}  // namespace

namespace vylo::host {

bool saveRestartBytes(const uint8_t* bytes, int32_t count) {
  // Dropped before allocating, so a failed save loses the earlier bytes as well.
  forget();
  uint8_t* block = count <= kRestartStaticBytes ? staticBlock : static_cast<uint8_t*>(std::malloc(count));
  if (block == nullptr) return false;
  std::memcpy(block, bytes, count);
  kept = block;
  keptCount = count;
  return true;
}

bool takeRestartBytes(std::vector<uint8_t>& out) {
  if (kept == nullptr) return false;
  out.assign(kept, kept + keptCount);
  // Only after the copy, since this may free the source.
  forget();
  return true;
}

}  // namespace vylo::host

int32_t OPL_os_saveRestartState(vylo::ArrayObject* bytes) {
  if (bytes == nullptr) Vylo_ThrowByKind(0);
  return vylo::host::saveRestartBytes(vylo::arrayData<uint8_t>(bytes), bytes->length) ? 1 : 0;
}

vylo::ArrayObject* OPL_os_takeRestartState() {
  if (kept == nullptr) return nullptr;
  vylo::ArrayObject* array = Vylo_NewByteArray(keptCount);  // throws OutOfMemoryError, keeping the bytes
  std::memcpy(vylo::arrayData<uint8_t>(array), kept, keptCount);
  forget();
  return array;
}
