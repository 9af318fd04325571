// Sending: the segment table, the split of a text or a payload into
// segments, and the text and datagram sends into the store's "out/".
#include <time.h>

#include "native/wma/wma.h"
#include "native/wma/wma_internal.h"

using namespace vylo;
using namespace vylo::wma;

namespace {

constexpr int32_t kMaxSegments = 255;
constexpr int32_t kMaxSmsNumber = 256;
constexpr int32_t kMaxWdpNumber = 63;  // what the datagram address holds

// Units by coding: one message without port, a segment without port, one
// message with port, a segment with port.
const int32_t kLimits[3][4] = {
    {160, 152, 152, 145},  // GSM septets
    {140, 133, 133, 127},  // bytes
    {70, 66, 66, 63},      // UCS-2 units
};

// 16-bit, shared by text and datagram sends; 1..254.
int32_t reference = 1;

void advanceReference() {
  reference++;
  if (reference >= 255) reference = 1;
}

int64_t now() { return static_cast<int64_t>(::time(nullptr)); }

int32_t fail(std::string* ioError, const char* message) {
  *ioError = message;
  return -1;
}

}  // namespace

int32_t OPL_wma_segmentCount(int32_t length, int32_t destinationPort, int32_t encoding, int32_t* unitsPerSegment) {
  if (encoding < kCodingGsm || encoding > kCodingUcs2) {
    *unitsPerSegment = 0;
    return 0;
  }
  const int32_t* limits = kLimits[encoding] + (destinationPort >= 0 ? 2 : 0);
  if (length <= limits[0]) {
    *unitsPerSegment = limits[0];
    return 1;
  }
  *unitsPerSegment = limits[1];
  return (length + limits[1] - 1) / limits[1];
}

int32_t OPL_wma_currentReference() { return reference; }

namespace vylo::wma {

std::vector<TextRange> splitText(const uint16_t* text, int32_t length, int32_t encoding, int32_t perSegment) {
  std::vector<TextRange> ranges;
  TextRange current{0, 0};
  int32_t used = 0;
  for (int32_t i = 0; i < length; i++) {
    int32_t cost = encoding == kCodingGsm ? gsmSeptetsOf(text[i]) : 1;
    if (used + cost > perSegment) {  // an escape and its code stay together
      ranges.push_back(current);
      current = {i, 0};
      used = 0;
    }
    current.length++;
    used += cost;
  }
  ranges.push_back(current);  // an empty text is one empty segment
  return ranges;
}

}  // namespace vylo::wma

int32_t OPL_wma_sendSms(const uint16_t* number, int32_t numberLength, int32_t sourcePort, int32_t destinationPort,
                        int32_t encoding, const uint16_t* text, int32_t textLength, std::string* ioError) {
  if (numberLength > kMaxSmsNumber) return fail(ioError, "Number too long");
  if (encoding != kCodingGsm && encoding != kCodingUcs2) return fail(ioError, "Unknown text encoding");
  int32_t units = textLength;
  if (encoding == kCodingGsm) {
    units = 0;
    for (int32_t i = 0; i < textLength; i++) {
      int32_t septets = gsmSeptetsOf(text[i]);
      if (septets == 0) return fail(ioError, "Text not in the GSM alphabet");
      units += septets;
    }
  }
  int32_t perSegment = 0;
  OPL_wma_segmentCount(units, destinationPort, encoding, &perSegment);
  std::vector<TextRange> ranges = splitText(text, textLength, encoding, perSegment);
  int32_t total = static_cast<int32_t>(ranges.size());
  if (total > kMaxSegments) return fail(ioError, "Too many segments");
  const platform::SmsStore* store = messageStore();
  if (store == nullptr) return fail(ioError, "No message store");

  platform::SmsSegment segment;
  segment.number = utf16ToUtf8(number, numberLength);
  segment.coding = encoding;
  segment.service = "sms";
  segment.time = now();
  int32_t result = 1;
  for (int32_t i = 0; i < total && result == 1; i++) {
    segment.header = buildUserDataHeader(destinationPort, sourcePort < 0 ? 0xFFFF : sourcePort, reference, total, i + 1);
    segment.data.clear();
    for (int32_t k = ranges[i].start; k < ranges[i].start + ranges[i].length; k++) {
      if (encoding == kCodingGsm) {
        appendGsmSeptets(text[k], &segment.data);
      } else {
        segment.data.push_back(static_cast<uint8_t>(text[k] >> 8));
        segment.data.push_back(static_cast<uint8_t>(text[k]));
      }
    }
    if (!store->send(segment)) result = 0;  // the first refusal ends the send
  }
  advanceReference();
  return result;
}

// The datagram service's stand-in: each chunk goes to "out/" as a record of
// the 8-bit coding, a long payload's chunks joined by the concatenation element.
int32_t OPL_wma_sendWdp(const uint16_t* number, int32_t numberLength, int32_t sourcePort, int32_t destinationPort,
                        int32_t encoding, const uint8_t* data, int32_t length, std::string* ioError) {
  if (numberLength > kMaxWdpNumber) return fail(ioError, "Number too long");
  int32_t perSegment = 0;
  int32_t total = OPL_wma_segmentCount(length, destinationPort, encoding, &perSegment);
  if (total == 0) return fail(ioError, "Unknown data encoding");
  if (total > kMaxSegments) return fail(ioError, "Too many segments");
  const platform::SmsStore* store = messageStore();
  if (store == nullptr) return fail(ioError, "No message store");

  platform::SmsSegment segment;
  segment.number = utf16ToUtf8(number, numberLength);
  segment.coding = kCoding8Bit;
  segment.service = "wdp";
  segment.time = now();
  int32_t source = sourcePort < 0 || destinationPort < 0 ? 0 : sourcePort;
  for (int32_t i = 0; i < total; i++) {
    int32_t start = i * perSegment;
    int32_t end = start + perSegment < length ? start + perSegment : length;
    segment.header = buildUserDataHeader(destinationPort, source, reference, total, i + 1);
    segment.data.assign(data + start, data + end);
    if (!store->send(segment)) {
      advanceReference();
      return fail(ioError, "Datagram not sent");
    }
  }
  advanceReference();
  return 1;
}
