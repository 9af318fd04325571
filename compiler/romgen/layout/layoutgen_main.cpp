// vylo-layoutgen: writes the kernel's header of Java-declared layouts.
//
//   vylo-layoutgen <header> <classes dir>...
//
// Runs under qemu at build time, before the kernel compiles. The header is
// written only when every class loaded, so a broken class library stops the
// build here.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "compiler/romgen/layout/java_layout.h"
#include "vm/known_classes.h"

using namespace vylo;

namespace {

// The kernel's known classes (array classes have no declared layout).
std::vector<LayoutClass> layoutClasses() {
  std::vector<LayoutClass> list;
#define VYLO_LAYOUT_CLASS(id, name) \
  if (name[0] != '[') list.push_back({#id, name});
  VYLO_KNOWN_CLASSES(VYLO_LAYOUT_CLASS)
#undef VYLO_LAYOUT_CLASS
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: vylo-layoutgen <header> <classes dir>...\n");
    return 2;
  }
  std::vector<std::string> classPath(argv + 2, argv + argc);
  std::vector<std::string> errors;
  std::ostringstream text;
  if (!writeJavaLayoutHeader(classPath, layoutClasses(), text, &errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "vylo-layoutgen: %s\n", e.c_str());
    return 1;
  }
  // An unchanged header keeps its time stamp: the kernel is not rebuilt.
  std::ifstream old(argv[1]);
  std::stringstream before;
  before << old.rdbuf();
  if (old && before.str() == text.str()) return 0;
  std::ofstream out(argv[1]);
  out << text.str();
  out.close();
  if (out.fail()) {
    std::fprintf(stderr, "vylo-layoutgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
