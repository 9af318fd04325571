// ClassModel: everything the class layer keeps about one set of classes.
// It holds the registry's tables, the linker's primitive classes, failures and
// array classes, the C++ side of defined classes, the views made from ROM
// member records, the code pieces of loaded methods, the linking context and
// the three symbol tables. One model is current; the kernel, the ROM builder
// and each test make their own, so a fresh model is the state before any class
// was read. The classes owning each part keep their static entry points and
// reach the part through ClassModel::current().
#pragma once

#include "classes/class_info.h"
#include "classes/class_members.h"
#include "classes/class_registry.h"
#include "classes/link_error.h"
#include "classes/linker.h"
#include "classes/method_lookup.h"
#include "classes/symbol_table.h"

namespace vylo {

class ClassModel {
 public:
  ClassModel();
  ~ClassModel();
  ClassModel(const ClassModel&) = delete;
  ClassModel& operator=(const ClassModel&) = delete;

  // The model the class layer works in; using the layer with none current
  // is a fatal error.
  static ClassModel& current();
  // Makes a model current for good (the kernel's, from VM start on).
  static void makeCurrent(ClassModel& model) { current_ = &model; }
  // Makes a model current for a scope and puts the previous one back after it.
  class Current {
   public:
    explicit Current(ClassModel& model);
    ~Current();
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

   private:
    ClassModel* saved_;
  };

  ClassRegistry::Tables registry;
  Linker::Tables linker;
  ClassInfo::Table classInfos;
  MethodLookup::Tables methods;
  ClassMembers::Views fieldViews;
  LinkContext::State linkContext;
  SymbolTables symbols;

 private:
  static ClassModel* current_;
};

}  // namespace vylo
