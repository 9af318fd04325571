// Natives of the FileRoots test program: card folders made and removed in
// the device's file root, and drive notifications sent from a thread of
// their own, as the main window's would come.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>

#include "native/file/file_roots.h"
#include "platform/home_dir.h"
#include "vm/upcalls.h"

namespace {

// The card folder's host path, or empty for a name that is too long.
std::string cardPath(vylo::StringObject* name) {
  char utf8[256];
  if (name == nullptr || Vylo_StringToUTF8(name, utf8, sizeof utf8) < 0) return "";
  return vylo::platform::fileRootDirectory() + "/" + utf8;
}

}  // namespace

extern "C" {

int32_t vylo_test_FileRoots_makeCard(vylo::StringObject* name) {
  std::string path = cardPath(name);
  return !path.empty() && mkdir(path.c_str(), 0700) == 0;
}

int32_t vylo_test_FileRoots_removeCard(vylo::StringObject* name) {
  std::string path = cardPath(name);
  return !path.empty() && rmdir(path.c_str()) == 0;
}

void vylo_test_FileRoots_notifyDrive(int32_t kind, vylo::StringObject* folder) {
  char utf8[256];
  if (folder == nullptr || Vylo_StringToUTF8(folder, utf8, sizeof utf8) < 0) return;
  std::string text = utf8;
  std::thread([kind, text] { vylo::native::notifyDriveChange(kind, text.c_str()); }).join();
}

}  // extern "C"
