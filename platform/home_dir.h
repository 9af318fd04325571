// The runtime's home directory and the device paths under it. The home is
// $VYLO_HOME, else $HOME/.vylo (created mode 0700). The device's own file
// system is the directory "files" in the home: a device path such as
// "\Windows\appdb\selector.utf" or "/Windows/appdb/" names a file under it.
// The home itself keeps the runtime's private files (registry, lock).
#pragma once

#include <cstdint>
#include <string>

namespace vylo::platform {

// The home directory without a trailing "/", created when missing; empty
// when neither variable is set or it cannot be created.
std::string homeDirectory();

// home + "/files", created when missing; empty when the home is.
std::string fileRootDirectory();

// The file root + the device path with "\" read as "/" and leading separators dropped.
std::string devicePath(const std::string& path);

// -1 missing, 1 a plain file (or anything not a directory), 2 a directory.
int32_t pathKind(const std::string& hostPath);

// Memory available to a new process, in bytes (64-bit: hosts have more than 2^31).
uint64_t freePhysicalMemory();

}  // namespace vylo::platform
