// The layout-only pass of the ROM builder: loads the class library (parse
// and prepare, nothing verified or translated) and writes the header the
// kernel reads Java-declared layouts by. Per class the kernel names, one
// namespace holding an offset per declared instance field under the field's
// Java name (a C++ keyword gets an underscore after it), the instance size
// (kInstanceSize), the offsets of its reference fields (kReferences) and
// its virtual slots (slot_<method name>, an overloaded name with its
// signature after it).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vylo {

struct LayoutClass {
  const char* id;        // the namespace in the header
  const char* javaName;  // dotted
};

// Loads the classes under the directories; false with the reasons when a
// class fails or one of `classes` is missing.
bool writeJavaLayoutHeader(const std::vector<std::string>& classPath, const std::vector<LayoutClass>& classes,
                           std::ostream& out, std::vector<std::string>* errors);

}  // namespace vylo
