// The application manager's platform requests (AmsUtil.nativePlatformRequest):
// 9 when the platform took the request over, 0 when it ignored it.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

extern "C" int32_t OPL_os_platformRequest(int32_t code, int32_t subCode, vylo::ObjectHeader* argument);
