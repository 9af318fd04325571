// Stand-ins for the subsystems the host calls that have not landed yet.
#include "host/host_neighbours.h"

#include "vm/host_vm_hooks.h"

int32_t OPL_ui_start() { return 0; }
void OPL_ui_stop() {}
int32_t OPL_ui_isInBackground() { return 0; }
void loadPushRegistry(int32_t) {}
void pollPushRegistry() {}
void resetPushRegistry() {}
void freePushRegistry() {}
void OPL_wma_resetListeners() {}
