// The contact, calendar and task store: the directory "pim" in the home
// (outside every file-system root), one directory per list ("Contacts",
// "Events", "Tasks") and one file per item, named by its id in lower-case
// hex. Ids come from the counter file "next-id", which is committed before
// the item that takes the id: they only grow and are never used twice, even
// across a crash.
//
// Crash safety: every file is written whole to a temporary file ".tmp-*" in
// its own directory, synced, renamed over its name, and the directory synced.
// A crash therefore leaves each item either as before or as written; the
// temporary leftovers are removed when the store opens. A file that cannot
// be read is reported on stderr and skipped, never deleted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pim_item_file.h"

namespace vylo::platform {

class PimStore {
 public:
  enum List { kContacts = 0, kEvents = 1, kTasks = 2 };
  static const char* listName(List list);

  // home + "/pim"; empty without a home.
  static std::string defaultRoot();

  // Makes the directories when missing and removes temporary leftovers.
  bool open(const std::string& root);
  const std::string& root() const { return root_; }

  // The next id, committed to the counter file; 0 on failure.
  uint32_t allocateId();
  bool write(List list, uint32_t id, const PimProperties& item);
  // False when the item is missing or unreadable (reported on stderr).
  bool read(List list, uint32_t id, PimProperties& item) const;
  bool exists(List list, uint32_t id) const;
  bool remove(List list, uint32_t id);
  // The ids of the list's readable items, ascending.
  std::vector<uint32_t> ids(List list) const;
  // The first readable item above after (0 for the first item): its id, or 0.
  uint32_t itemAfter(List list, uint32_t after, PimProperties& item) const;

 private:
  std::string listDir(List list) const;
  std::string itemPath(List list, uint32_t id) const;
  std::vector<uint32_t> storedIds(List list) const;

  std::string root_;
};

// Writes text to path through a synced temporary file, a rename and a sync
// of the directory; false (and no change to path) on any failure.
bool writeFileDurably(const std::string& path, const std::string& text);

}  // namespace vylo::platform
