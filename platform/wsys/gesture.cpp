#include "platform/wsys/gesture.h"

namespace vylo::wsys {

DWORD SHRecognizeGesture(SHRGINFO* info) {
  (void)info;
  return 0;
}

int32_t holdMsFromEnvironment(std::string* error, const std::function<const char*(const char*)>& lookup) {
  (void)error;
  (void)lookup;
  return kDefaultHoldMs;
}

void setGestureHoldMs(int32_t ms) { (void)ms; }
int32_t gestureHoldMs() { return kDefaultHoldMs; }

}  // namespace vylo::wsys
