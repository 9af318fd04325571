// ClassPathLoader: defines classes from class files found by name on a class path.
// It defines a class, then its superclass and interfaces (each parsed and
// prepared before it), with the superclass chain checked for cycles. A failed
// class keeps its error and every class that needs it fails with it. The ROM
// builder loads the class library through it; tests load their fixtures.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "classes/link_error.h"
#include "layout/object_layout.h"

namespace vylo {

class ClassPathLoader {
 public:
  // The bytes of a class file by dotted class name; false when there is none.
  using Finder = std::function<bool(std::string_view name, std::vector<uint8_t>* bytes)>;
  explicit ClassPathLoader(Finder finder) : finder_(std::move(finder)) {}

  struct Result {
    ClassDescriptor* cls = nullptr;
    LinkStatus error;
  };
  // Parses and prepares the class and what it needs (not its method tables).
  Result load(std::string_view name);

 private:
  ClassDescriptor* define(std::string_view name);
  ClassDescriptor* defineFrom(ClassDescriptor* cls, std::string_view name);

  Finder finder_;
  std::vector<std::string> inProgress_;
};

}  // namespace vylo
