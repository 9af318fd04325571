// The walk over the storage cards that finds the files the manager can
// install: every ".jad" and ".jar" below the cards, as device paths
// ("/" + card + "/" + ... + name), each ended by ";", in one text.
//
// Rules of the walk:
//  - cards from the last listed to the first; inside a directory, entries
//    in name order (byte order), so the result does not depend on the order
//    the host's file system lists them in;
//  - symbolic links are never followed, neither into directories nor to files;
//  - a directory is entered when it is not hidden, its name has at most 64
//    characters and the walk is less than 16 levels below the card;
//  - a ".jar" (case ignored) is always taken; a ".jad" (case ignored) only
//    when its name has at most 64 characters and it is not hidden;
//  - hidden is the file layer's hidden flag or a name starting with ".";
//  - names holding ";" or "\" are skipped: the text uses ";" between paths
//    and the device path reads "\" as a separator;
//  - a file that would make the text reach kInstallScanChars characters is
//    left out and listed in `skipped` instead.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vylo::platform {

constexpr int32_t kInstallScanChars = 6400;  // UTF-16 characters of the text, its end included
constexpr int32_t kInstallScanDepth = 16;
constexpr int32_t kInstallScanNameChars = 64;

struct InstallFileScan {
  std::u16string text;                  // "path;path;..." or empty
  std::vector<std::u16string> skipped;  // device paths beyond the bound
};

// Whether the entry at a device path is hidden by the file layer's flag.
using HiddenFlag = std::function<bool(const std::u16string& devicePath)>;

// fileRoot: the directory device paths start from; cards: the card folders
// below it, in the order they are configured.
InstallFileScan scanInstallFiles(const std::string& fileRoot, const std::vector<std::string>& cards,
                                 const HiddenFlag& hidden);

}  // namespace vylo::platform
