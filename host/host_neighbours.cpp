// Stand-ins for the subsystems the host calls that have not landed yet.
#include "host/host_neighbours.h"

#include "vm/host_vm_hooks.h"

void loadPushRegistry(int32_t) {}
void pollPushRegistry() {}
void resetPushRegistry() {}
void freePushRegistry() {}
void* pushFindSmsEntry(int32_t) { return nullptr; }
void* pushTakeSmsMessage(void*) { return nullptr; }
void pushWakeWaiter() {}
void pushMarkPending(void*) {}
