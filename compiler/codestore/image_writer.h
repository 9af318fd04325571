// ImageWriter: the objects a saved code image carries besides code, written
// into the image's pages in the layout of the ROM's objects, and the tables
// of the image's trailer that name them. Strings are written here: 32-byte
// String records (interned, chained per bucket of the runtime intern table)
// whose characters lie in the pages, or, when they do not fit into a page,
// in the trailer under an id of their own ("long Strings"). References
// between records go through the store as ids and code addresses, so they
// become relocation records.
//
// Classes are saved as class records from which the class definer remakes
// our class model at install (image_class_records.h), not as copies of the
// model's objects. Why: a heap descriptor, its member records, vtable and
// static storage point at pinned heap objects, ROM symbols and each other,
// and compiled code names class objects and Strings by their heap address;
// copying them would need every such pointer expressed as an id, and the
// definer already makes them, in a fresh machine, exactly as the compiling
// run did when it is given the same classes in the same order. Install
// therefore defines the image's classes again, which leaves the lock table,
// the runtime intern table and the registry's loaded classes as that run
// left them. Their code is not translated again: each class takes its code
// state from the image, and the pages' code names the remade objects through
// the bindings table (image_code.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/codestore/code_image_store.h"
#include "compiler/codestore/image_class_records.h"

namespace vylo {

class ImageWriter {
 public:
  struct Layout {
    uint32_t stringVTable;   // the ROM's vtable of java.lang.String, stored as is
    uint32_t lockTableSize;  // the ROM lock table's size: the image's entries follow it
    uint32_t bucketCount;    // buckets of the runtime intern table, a power of two
  };
  static constexpr uint32_t kStringBytes = 32;

  ImageWriter(CodeImageStore& store, const Layout& layout) : store_(store), layout_(layout) {}

  // The String's id, adding it under a new one when absent (identity is
  // what names the String at the caller).
  uint32_t addString(const void* identity, const std::u16string& chars);
  // A class of the image, in the order it was defined.
  void addClass(ImageClass c) { classes_.push_back(std::move(c)); }
  // The table of objects the image's code names (image_code.h).
  void setBindings(std::vector<uint8_t> bindings) { bindings_ = std::move(bindings); }
  // Writes every record; false with *error set when the store refused.
  bool writeObjects(std::string* error);
  // The trailer's part: long Strings, lockCount, the three area sizes, the
  // bucket heads, an empty list of further addresses and the class array.
  std::vector<uint8_t> tables() const;

  uint32_t lockCount() const { return lockCount_; }
  uint32_t bucketHead(uint32_t bucket) const { return bucketHeads_[bucket]; }
  static uint32_t bucketOf(const std::u16string& chars, uint32_t bucketCount);

 private:
  struct Entry {
    const void* identity;
    std::u16string chars;
    uint32_t id;
    uint32_t longId;  // the characters' id when they lie in the trailer
  };
  CodeImageStore& store_;
  Layout layout_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> bucketHeads_;
  std::vector<ImageClass> classes_;
  std::vector<uint8_t> bindings_;
  uint32_t classArray_ = 0;
  uint32_t lockCount_ = 0;
};

// The image writer's tables as a loader reads them back: every count and id
// is checked against the image before anything is used.
struct ImageTables {
  struct LongString {
    uint32_t id;
    std::vector<uint8_t> bytes;  // UTF-16, the machine's byte order
  };
  std::vector<LongString> longStrings;
  uint32_t lockCount = 0, dataSize = 0, refsSize = 0, stateSize = 0;
  std::vector<uint32_t> bucketHeads;  // ids
  uint32_t classArray = 0;            // virtual

  // False with *error set for tables that do not fit an image of idCount
  // ids and pageCount pages.
  static bool read(const std::vector<uint8_t>& bytes, uint32_t idCount, uint32_t pageCount, ImageTables* out,
                   std::string* error);
};

}  // namespace vylo
