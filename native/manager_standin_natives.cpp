// Stand-in for the manager's soft-key table and browser natives until the
// form window's side arrives: the table is accepted and dropped, and no
// browser starts.
#include <cstdint>

#include "vm/object_layout.h"

using namespace vylo;

extern "C" {

void vylo_native_Manager_setSoftkeyLayout(int32_t, int32_t, int32_t) {}

int32_t vylo_native_Manager_setSoftkeyEntry(int32_t, StringObject*, int32_t, int32_t, int32_t) { return 1; }

void vylo_native_Manager_openBrowser() {}

}  // extern "C"
