// NativeHandleHolder: the kernel's record of the running suite's code. It
// keeps the objects that code addresses directly (keepAlive, a root of the
// collectors) and the owner of its code pages, until the run ends
// (VM::releaseCodeImage) or another suite's code replaces it.
#pragma once

#include <memory>

#include "classes/suite_code_pages.h"
#include "vm/heap.h"

namespace vylo {

class NativeHandleHolder {
 public:
  // Becomes the record; the pages of the one it replaces are given back.
  static void create(ObjectHeader* keepAlive, std::shared_ptr<SuiteCodePages> pages);
  // End of the run: the pages are given back and the record dropped.
  static void release();
  static bool held() { return pages_ != nullptr; }
  static void visitRoots(Heap::RootVisitor visit, void* context);

 private:
  static ObjectHeader* keepAlive_;
  static std::shared_ptr<SuiteCodePages> pages_;
};

}  // namespace vylo
