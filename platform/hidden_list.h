// Hidden names kept in a small file per directory, for file systems without
// user extended attributes: one name per line, the file replaced whole
// through a temporary file and a rename so it is never seen half-written,
// and removed once it lists nothing. Both files belong to the file layer:
// they are never listed, summed or opened by a device path.
#pragma once

#include <string>

namespace vylo::platform {

constexpr const char* kHiddenListName = ".vylo-hidden";
constexpr const char* kHiddenListTemporary = ".vylo-hidden.new";

bool isHiddenListName(const std::string& name);

// Host paths of a directory's list and of its temporary file.
struct HiddenList {
  std::string path;
  std::string temporary;
};

bool hiddenListHas(const HiddenList& list, const std::string& name);
// Adds or drops the name; writes only when that changes the list. False
// when the list cannot be written or the name cannot be a line of it.
bool setListedHidden(const HiddenList& list, const std::string& name, bool hidden);

}  // namespace vylo::platform
