// The data connection every open socket holds. The platform has no
// connection manager: the stand-in is established at once and stays
// connected; its reference count still tells when the last user went.
// VM thread only.
#include <cstdint>

#include "native/net/socket_layer.h"

namespace vylo::net {

namespace {
constexpr int32_t kNoConnection = -1;
constexpr int32_t kStandInConnection = 1;

int32_t connection = kNoConnection;
int32_t references = 0;
int32_t lastStatus = 0;

int32_t statusOf(int32_t handle) { return handle == kNoConnection ? 0 : kStatusConnected; }
}  // namespace

int32_t dataConnectionReferences() { return references; }
int32_t dataConnectionStatus() { return lastStatus; }

}  // namespace vylo::net

using namespace vylo::net;

void OPL_net_acquireDataConnection() {
  references++;
  if (connection != kNoConnection) {
    lastStatus = statusOf(connection);
    if (lastStatus == kStatusConnected) return;
  }
  lastStatus = statusOf(kStandInConnection);
  if (lastStatus == kStatusConnected && connection == kNoConnection) connection = kStandInConnection;
}

void OPL_net_releaseDataConnection() {
  if (--references > 0) return;
  references = 0;
  connection = kNoConnection;
  lastStatus = 0;
}
