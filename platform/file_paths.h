// Device paths of the file layer and their confinement to the file root.
// A device path is UTF-16 text with "/" (or "\") separators, such as
// "/Installed/s1_suite.jar". It names a file below the root directory only:
// "\" reads as "/", empty and "." components are dropped and ".." takes one
// component back, so a path that climbs above the root, holds a NUL or an
// unpaired surrogate is refused. Symbolic links found below the root are
// followed only while they stay inside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vylo::platform {

using Components = std::vector<std::string>;  // UTF-8, no separators

// The components of a device path; nullopt when it is refused.
std::optional<Components> devicePathComponents(const std::u16string& path);

// root (a directory without a trailing "/") joined with the components,
// every symbolic link on the way resolved, the last one only with
// followLast; nullopt when a link leads outside the root, loops, or
// cannot be read.
std::optional<std::string> resolveBelowRoot(const std::string& root, const Components& components, bool followLast);

// UTF-8 from UTF-16 (nullopt for an unpaired surrogate) and back (nullopt
// for bytes that are not UTF-8, so such names stay out of listings).
std::optional<std::string> utf8FromUtf16(const std::u16string& text);
std::optional<std::u16string> utf16FromUtf8(const std::string& text);

// The part of a device path up to and including its last separator.
std::u16string directoryPart(const std::u16string& path);

// Equal ignoring ASCII case only (bytes from 0x80 must match exactly).
bool equalIgnoringAsciiCase(const std::string& a, const std::string& b);

}  // namespace vylo::platform
