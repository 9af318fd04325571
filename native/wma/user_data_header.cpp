// User data headers: the walk over their information elements and the
// header a send puts before each segment.
#include "native/wma/wma.h"
#include "native/wma/wma_internal.h"

using namespace vylo::wma;

namespace {

constexpr uint8_t kConcat8 = 0x00;   // reference, total, sequence
constexpr uint8_t kPorts8 = 0x04;    // destination, source
constexpr uint8_t kPorts16 = 0x05;   // destination, source: high byte first
constexpr uint8_t kConcat16 = 0x08;  // reference (2 bytes), total, sequence

void takeConcatenation(int32_t reference, int32_t total, int32_t sequence, SmsUserDataHeaderInfo* info) {
  // An element that numbers no segment of its message is ignored.
  if (total < 1 || sequence < 1 || sequence > total) return;
  info->reference = reference;
  info->total = total;
  info->sequence = sequence;
}

}  // namespace

void OPL_wma_parseUserDataHeader(const uint8_t* bytes, int32_t length, SmsUserDataHeaderInfo* info) {
  if (bytes == nullptr || length <= 0) return;
  if (length > kHeaderCapacity) length = kHeaderCapacity;
  int32_t at = 0;
  while (at + 2 <= length) {
    uint8_t id = bytes[at];
    int32_t size = bytes[at + 1];
    const uint8_t* data = bytes + at + 2;
    // An element running past the end ends the walk; what was read stands.
    if (at + 2 + size > length) break;
    at += 2 + size;
    switch (id) {
      case kPorts8:
        if (size < 2) break;  // shorter than its ports: skipped
        info->destinationPort = data[0];
        info->sourcePort = data[1];
        break;
      case kPorts16:
        if (size < 4) break;
        info->destinationPort = data[0] << 8 | data[1];
        info->sourcePort = data[2] << 8 | data[3];
        break;
      case kConcat8:
        if (size >= 3) takeConcatenation(data[0], data[1], data[2], info);
        break;
      case kConcat16:
        if (size >= 4) takeConcatenation(data[0] << 8 | data[1], data[2], data[3], info);
        break;
      default:
        break;
    }
  }
}

namespace vylo::wma {

std::vector<uint8_t> buildUserDataHeader(int32_t destinationPort, int32_t sourcePort, int32_t reference,
                                         int32_t total, int32_t sequence) {
  std::vector<uint8_t> header;
  if (destinationPort >= 0) {
    header = {kPorts16, 4, static_cast<uint8_t>(destinationPort >> 8), static_cast<uint8_t>(destinationPort),
              static_cast<uint8_t>(sourcePort >> 8), static_cast<uint8_t>(sourcePort)};
  }
  if (total > 1) {
    header.insert(header.end(), {kConcat8, 3, static_cast<uint8_t>(reference), static_cast<uint8_t>(total),
                                 static_cast<uint8_t>(sequence)});
  }
  return header;
}

}  // namespace vylo::wma
