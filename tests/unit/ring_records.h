// Reading native event rings in the unit tests, as the host step does but
// without a Java heap: a record's words, or the record as text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vm/event_ring.h"

namespace vylo::test {

// The next record's words, consumed; empty when the ring holds none, and
// only the item count when that is above maxItems (a torn record).
inline std::vector<int32_t> takeRecord(NativeEventRing* ring, int32_t maxItems = 8) {
  RingReader reader(ring);
  std::vector<int32_t> words;
  if (!reader.hasRecord()) return words;
  for (int i = 0; i < 4; i++) words.push_back(reader.next());
  if (words[0] < 0 || words[0] > maxItems) return {words[0]};
  for (int32_t item = 0; item < words[0]; item++) {
    int32_t tag = reader.next();
    words.push_back(tag);
    int32_t n = tag == -2 ? 1 : tag < 0 ? -1 - tag : tag / 2;  // string: ceil((tag - 1) / 2) words
    for (int32_t i = 0; i < n; i++) words.push_back(reader.next());
  }
  reader.commit();
  return words;
}

// 'channel code item...' with an int as digits and a string in quotes
// (characters outside ASCII as \uXXXX); "" when the ring holds no record.
inline std::string takeRecordText(NativeEventRing* ring) {
  std::vector<int32_t> words = takeRecord(ring);
  if (words.size() < 4) return "";
  std::string text = std::to_string(words[2]) + " " + std::to_string(words[3]);
  size_t at = 4;
  for (int32_t item = 0; item < words[0]; item++) {
    int32_t tag = words[at++];
    text += " ";
    if (tag == -2) {
      text += std::to_string(words[at++]);
      continue;
    }
    text += "\"";
    for (int32_t i = 0; i < tag - 1; i++) {
      uint32_t pair = static_cast<uint32_t>(words[at + i / 2]);
      uint16_t c = static_cast<uint16_t>(i % 2 == 0 ? pair : pair >> 16);
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      text += c >= 0x20 && c < 0x7f ? std::string(1, static_cast<char>(c)) : std::string(escaped);
    }
    text += "\"";
    at += static_cast<size_t>(tag / 2);
  }
  return text;
}

}  // namespace vylo::test
