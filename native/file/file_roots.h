// The file-system root natives: the root table handed to Java's registry of
// roots, and the root event ring that tells it of storage cards coming and
// going (channel 201: code 0 added, 1 removed; items "ss", the root's name
// and path in UTF-16, each ending in "/").
//
// The table is filled on the first listing, kept up to date by drive
// notifications while the ring exists, and emptied with the ring at the last
// release. The ring pointer and the table change only under the table lock,
// which lives for the whole process: a notification on another thread takes
// it and only then looks for the ring.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

extern "C" {
// Natives of the registry of roots (VM thread). listRoots stores a String[]
// of the names into holder[0] and one of the paths into holder[1] (both stay
// null with an empty table): 0, or -1 when the ring or an array could not be
// made or the holder has fewer than two elements. releaseRoots: 0.
int32_t OPL_file_listRoots(vylo::ArrayObject* holder, vylo::ObjectHeader* registry);
int32_t OPL_file_releaseRoots();
// A drive notification (any thread): kind 0 added, 1 removed; paths in
// UTF-16, zero-terminated, whose first character ("\") is dropped.
void OPL_file_rootChanged(int32_t kind, const uint16_t* path1, const uint16_t* path2);

// The table operations behind them; the caller of scan holds no lock.
void OPL_file_scanRoots();
// Under the table lock: 0, or -1 when the ring could not be made.
int32_t OPL_file_openRootEvents();
int32_t OPL_file_closeRootEvents();
}

namespace vylo::native {

// What the main window does on the shell's drive notification for a storage
// card folder (UTF-8): OPL_file_rootChanged with "\" + folder, then a wake-up
// of the VM thread. The card watcher calls it, and tests simulate
// notifications with it.
void notifyDriveChange(int32_t kind, const char* folder);

}  // namespace vylo::native
