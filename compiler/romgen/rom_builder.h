// RomBuilder: builds the ROM image from a loaded class library.
// It goes region by region in address order: root table, code (through the
// RomMethodCompiler), vtables and interface tables, objects (Strings, class
// descriptors each after its name, interface arrays), the property table, the
// three symbol-table parts, the class table, the start-up list, the character
// pool and the RomStringTable; then writes it as one read-only executable
// section, with the static area reserved in .bss.
#pragma once

#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/romgen/rom_image.h"
#include "compiler/romgen/rom_library.h"
#include "compiler/romgen/rom_method_compiler.h"

namespace vylo {

class RomBuilder {
 public:
  RomBuilder(RomLibrary& library, RomMethodCompiler& compiler);

  // False with errors() when the image cannot be built.
  bool build();
  const std::vector<std::string>& errors() const { return errors_; }
  // What the image holds but will not do: methods compiled into traps.
  const std::vector<std::string>& warnings() const { return warnings_; }

  void writeAssembly(std::ostream& out) const;
  // A stub for every native the table marks pending: it raises the error trap.
  static void writeNativeStubs(std::ostream& out);

  // The packages whose public classes keep their names and members.
  static bool isServedApi(const ClassDescriptor* cls);

 private:
  void compileMethods();
  void buildMethodTables();
  void writeObjects();
  const VTable* vtableOf(const char* className);

  RomLibrary& library_;
  RomMethodCompiler& compiler_;
  RomImage image_;
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
  std::unordered_map<const MethodInfo*, CodeAddress> startupEntries_;
};

}  // namespace vylo
