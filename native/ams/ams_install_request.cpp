// An install request on the manager's channel: the URL as UTF-16 in the
// slot its ending names, the other slot empty. The ring copies the
// characters, so no Java object exists on the poster's thread.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "classes/utf8.h"
#include "native/ams/ams_channel.h"

namespace vylo::ams {

namespace {

bool endsWithJad(const char* url) {
  size_t length = std::strlen(url);
  return length >= 4 && strncasecmp(url + length - 4, ".jad", 4) == 0;
}

}  // namespace

bool postInstallUrl(NativeEventRing* ring, const char* url) {
  std::vector<uint16_t> chars(static_cast<size_t>(Utf8::countChars(url)) + 1);
  int32_t count = Utf8::decode(url, chars.data());
  int32_t posted = endsWithJad(url) ? Vylo_postEvent(ring, -1, kChannel, kInstallRequest, "sa", chars.data(), count, "")
                                    : Vylo_postEvent(ring, -1, kChannel, kInstallRequest, "as", "", chars.data(), count);
  if (posted != 1) std::fprintf(stderr, "vylo: no room on the manager's channel for the install request %s\n", url);
  return posted == 1;
}

}  // namespace vylo::ams
