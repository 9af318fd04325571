// The first-start rule: the command line of a start without arguments, and
// the demo suite the runtime carries for the preinstall folder.
// A plain start is a first start until a preinstall batch has finished in
// this home (the preinstaller leaves "preinstall.done" in the base
// directory) or while the base directory holds no suite registry. At a
// first start a home without the preinstall folder gets the demo written
// there (mode 0700: only its owner adds suites that install without
// questions); with the folder present the command line becomes the
// preinstall command. A start with arguments runs them as given.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vylo::host {

constexpr const char* kPreinstallFolder = "\\Windows\\VPreinstall\\";
constexpr const char* kPreinstallCommand = "-preinstall \\Windows\\VPreinstall\\ -manage";
constexpr const char* kPreinstallMarker = "preinstall.done";
constexpr const char* kRegistryFile = "selector.utf";

// The demo suite as built (examples/Demo), linked into the executable.
extern const unsigned char kDemoJad[];
extern const size_t kDemoJadSize;
extern const unsigned char kDemoJar[];
extern const size_t kDemoJarSize;

// True when a start without arguments must preinstall: the marker missing
// or the registry not a plain file. Reads the "File.basedir" property.
bool isFirstStart();

// Writes Demo.jar, then Demo.jad, into the host folder (made mode 0700,
// parents as needed), each through a temporary name and a rename. On a
// failure prints one line, removes what it wrote and returns false.
bool writeDemoSuite(const std::string& folder);

// The argument vector of a start (entry 0 the program name): the process's
// own, or the preinstall command at a first start without arguments.
std::vector<std::string> startArguments(int argc, const char* const* argv);

}  // namespace vylo::host
