// The core's handle on the loopback message store, and text conversion.
#include <memory>

#include "native/wma/wma_internal.h"

namespace vylo::wma {

namespace {
std::unique_ptr<platform::SmsStore> store;  // VM thread only
}  // namespace

// The pointer stays owned here and is valid only until forgetMessageStore.
const platform::SmsStore* messageStore() {
  if (store == nullptr) {
    auto opened = std::make_unique<platform::SmsStore>();
    // A failed open leaves store null, so the next call tries again.
    if (!opened->open(platform::SmsStore::defaultRoot())) return nullptr;
    store = std::move(opened);
  }
  return store.get();
}

// The next messageStore call opens anew, asking defaultRoot again.
void forgetMessageStore() { store.reset(); }

std::string utf16ToUtf8(const uint16_t* units, int32_t length) {
  std::string out;
  for (int32_t i = 0; i < length; i++) {
    uint32_t c = units[i];
    // The bound check comes first, so a high surrogate in last place reads nothing past the end.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // Taking the low unit advances i, so the pair yields one character: D83D DE00 gives 0x10000
      // + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // Shifts bind tighter than the OR: 0x20AC becomes E2 82 AC.
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace vylo::wma
