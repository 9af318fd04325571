// vylo-romgen: builds the ROM image from the compiled class library.
//
//   vylo-romgen <rom.S> <native stubs .S> <layout header> <classes dir>...
//
// Runs under qemu at build time and executes no Java. The class library is
// loaded once, with class ids in start-up order, which its class files give
// before anything is defined.
#include <cstdio>
#include <fstream>

#include "compiler/romgen/rom_builder.h"
#include "compiler/romgen/rom_layout_header.h"
#include "compiler/romgen/rom_library.h"
#include "compiler/romgen/translating_compiler.h"

using namespace vylo;

namespace {

int report(const std::vector<std::string>& errors) {
  for (const std::string& e : errors) std::fprintf(stderr, "vylo-romgen: %s\n", e.c_str());
  return 1;
}

template <typename Write>
bool writeFile(const char* path, Write write) {
  std::ofstream out(path);
  write(out);
  out.close();
  if (out.fail()) std::fprintf(stderr, "vylo-romgen: cannot write %s\n", path);
  return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: vylo-romgen <rom.S> <native stubs .S> <layout header> <classes dir>...\n");
    return 2;
  }
  std::vector<std::string> classPath(argv + 4, argv + argc);
  std::vector<std::string> errors;
  RomLibrary library(classPath);
  if (!library.load(library.startupOrder(library.classNames()), &errors)) return report(errors);
  TranslatingCompiler compiler;
  RomBuilder builder(library, compiler);
  bool built = builder.build();
  for (const std::string& w : builder.warnings()) std::fprintf(stderr, "vylo-romgen: warning: %s\n", w.c_str());
  if (!built) return report(builder.errors());

  bool ok = writeFile(argv[1], [&](std::ostream& out) { builder.writeAssembly(out); }) &&
            writeFile(argv[2], [](std::ostream& out) { RomBuilder::writeNativeStubs(out); }) &&
            writeFile(argv[3], [&](std::ostream& out) { writeRomLayoutHeader(library, out); });
  return ok ? 0 : 1;
}
