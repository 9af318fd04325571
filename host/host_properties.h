// The host's system property store.
// It is a list of nodes, newest first, each one block holding next, key and
// value (UTF-8, back to back). Nodes are only added (a later set of a key hides
// the earlier one), so readers on other threads walk it without a lock. Lookups
// fall back to the built-in defaults. Also the registry properties and the four
// file roots.
#pragma once

#include <cstdint>
#include <string>

#include "layout/object_layout.h"

extern "C" {
// The stored value, or null when out of memory (the property is then not set).
const char* OPL_os_setProperty(const char* key, const char* value);
const char* OPL_os_getProperty(const char* key);
const char* OPL_os_getBaseDir();
// Registry key "SOFTWARE\Quorvale\VYlo Trel\Properties\": 1 when it could
// be opened or created (a created key holds nothing to load).
int32_t OPL_os_loadRegistryProperties();
void OPL_os_initFileRoots();
void OPL_os_freeFileRoots();
// Native of java.lang.System.getProperty: a key longer than 127 bytes of
// UTF-8 is not found.
vylo::StringObject* OPL_os_getSystemProperty(vylo::StringObject* key);
}

namespace vylo::host {

constexpr const char* kPropertiesKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\Properties\\";

enum class FileRoot { kRoot, kBase, kLocalInstall, kPendingInstall };
// A file root set by OPL_os_initFileRoots (ends in "/"), or null.
const char* fileRoot(FileRoot which);
// The base directory as OPL_os_initFileRoots will set it ("/Installed/"
// read as the root's "appdb/"; ends in "/"), known before the roots are set.
std::string baseDirSetting();

// Forgets every stored property (tests; the store is otherwise never emptied).
void clearPropertiesForTests();

}  // namespace vylo::host
