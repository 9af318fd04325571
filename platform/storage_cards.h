// Storage cards: directories of the device's file root that stand in for
// removable cards. The registry value "Folders" under kStorageCardsKey lists
// their names, separated by ";" (for example "Storage Card;SD2"); a card is
// present while its directory exists. The watcher follows the file root with
// inotify, as the main window follows the shell's drive notifications, and
// tells its handler when a listed card appears or disappears.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vylo::platform {

constexpr const char* kStorageCardsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\StorageCards\\";

// The names of a "Folders" value in order: empty names, names with "/" or
// "\", "." and ".." and repeats are dropped; spaces belong to the name.
std::vector<std::string> parseStorageCardList(const std::string& value);
// The cards the registry lists.
std::vector<std::string> configuredStorageCards();
// The listed cards whose directory exists, in list order.
std::vector<std::string> presentStorageCards();

enum DriveChange : int32_t { kDriveAdded = 0, kDriveRemoved = 1 };
// Called on the watcher's thread with the card's folder name (UTF-8).
using DriveHandler = void (*)(int32_t change, const char* folder);

class StorageCardWatcher {
 public:
  // Starts the watcher thread unless it runs: false when there is no file
  // root, no card listed or no inotify. Cards present now are not reported.
  static bool start(DriveHandler handler);
  // Stops and joins the thread; it may still be inside its handler until then.
  static void stop();
  static bool running();
};

}  // namespace vylo::platform
