// ClassMembers: finds fields by name, offset or address (methods: MethodLookup).
// Field records are laid out behind the method records of a descriptor; the
// name ids are ids of the field-name symbol table.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "classes/class_info.h"
#include "classes/symbol_table.h"
#include "layout/object_layout.h"

namespace vylo {

class ClassMembers {
 public:
  static SymbolTable& symbolTable() { return SymbolTables::current().fieldNames; }

  // Offset (instance field) or static-area address (static field) of the
  // class's own field with that name, type and staticness; for an inline
  // constant the address of the record's value word; -1 when none matches.
  static int32_t fieldOffset(const ClassDescriptor* cls, SymbolId name, int type, bool isStatic);

  // The field object of a class's own field with that name id and type: for a
  // class from a class file its KniFieldID, for a ROM class a view made from
  // its field record; null when none matches (or the name id or type is 0).
  static const KniFieldID* fieldID(ClassDescriptor* cls, SymbolId name, int type);
  // Whether resolution may use the field: its class was defined from a class
  // file, or its record is visible outside its package.
  static bool fieldRecord(const KniFieldID* field);
  // Field objects made from ROM records, kept for the run; the current class
  // model holds them.
  using Views = std::unordered_map<const FieldRecord*, KniFieldID>;

  // Type of the instance field at a byte offset, searching the class, then
  // its superclasses; -1 when none.
  static int instanceFieldType(const ClassDescriptor* cls, int32_t offset);

  // Type of the static field whose word (or inline constant) is at an
  // address, searching every ROM class of the registry; -1 when none.
  static int staticFieldType(uint32_t address);

  // Emits the reference-map entries of a class and then of each superclass
  // below java.lang.Object: the offsets of instance fields of reference type.
  // Returns position + 2 per entry; a null writer only counts. An offset that
  // does not fit in 16 bits sets *tooFar (the caller throws java.lang.Error).
  class Writer {
   public:
    virtual void write16(int position, int16_t value) = 0;

   protected:
    ~Writer() = default;
  };
  static int referenceFields(const ClassDescriptor* cls, int position, Writer* writer, bool* tooFar);
};

}  // namespace vylo
