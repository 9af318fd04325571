/*
 * Maps between class files in folders and dotted class names: one function walks a folder tree and
 * turns paths into names, the other turns a name back into a path and loads its bytes.
 */
#include "compiler/classfile/class_folders.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace vylo {

namespace {

// In folder a/b, C.class gives path a/b/C.class and, with six characters cut, the name a.b.C.
// Folders that can't be opened add nothing.
void listUnder(const std::string& root, const std::string& package, std::vector<std::string>* out) {
  DIR* dir = opendir((root + "/" + package).c_str());
  if (dir == nullptr) return;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = package.empty() ? name : package + "/" + name;
    struct stat st;
    if (stat((root + "/" + path).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      listUnder(root, path, out);
    } else if (name.size() > 6 && name.compare(name.size() - 6, 6, ".class") == 0) {
      std::string dotted = path.substr(0, path.size() - 6);
      std::replace(dotted.begin(), dotted.end(), '/', '.');
      out->push_back(dotted);
    }
  }
  closedir(dir);
}

}  // namespace

std::vector<std::string> classFilesUnder(const std::string& dir) {
  std::vector<std::string> names;
  listUnder(dir, "", &names);
  // readdir gives no fixed order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// On false, bytes is untouched; an empty file still counts as found.
bool readClassFile(const std::vector<std::string>& classPath, std::string_view name, std::vector<uint8_t>* bytes) {
  std::string file(name);
  std::replace(file.begin(), file.end(), '.', '/');
  for (const std::string& dir : classPath) {
    std::ifstream in(dir + "/" + file + ".class", std::ios::binary);
    if (!in) continue;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
  return false;
}

}  // namespace vylo
