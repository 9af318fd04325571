// ImageClassRecords: the classes of a saved code image. Our class model
// (heap descriptors, member records, vtables, static storage) is made by the
// class definer from a class's bytes, and every part of it points at heap
// objects, ROM symbols and the other parts. So an image does not carry the
// model's objects: it carries, per class, what the definer needs to make
// them again in a fresh machine - the class's name and its bytes, in the
// order the compiling run defined them, so the remade statics, lock entries
// and interned Strings come out as they did in that run.
//
// Besides, an image that holds the classes' translated code carries per
// class its code state (where each method's code lies and what translation
// recorded in the class; see image_code.h) and, once, the table of the
// objects its code names (bindings), both as opaque byte blobs.
//
// In the pages: the class array (a count, the virtual address of each class
// record, the bindings blob or 0 and the bindings' hash), and per class a
// record of four words - the name's length, the bytes' length, the name's
// virtual address, the count of pieces - the virtual address of each piece
// of the bytes (at most a page each), the code state blob or 0, and a hash
// of name, bytes and code state. A blob is its length, its count of pieces
// and the address of each piece. Every address is a plain virtual word,
// checked against the pages on load; a hash that differs refuses the image
// before any class of it is defined.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/codestore/code_image_store.h"
#include "compiler/codestore/page_group_reader.h"

namespace vylo {

struct ImageClass {
  std::string name;  // UTF-8, dotted
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> code;  // the code state; empty when the image holds no code
};

namespace image_classes {

// Writes every record and the class array; its virtual address, or 0 with
// *error set when the store refused.
uint32_t write(CodeImageStore& store, const std::vector<ImageClass>& classes, const std::vector<uint8_t>& bindings,
               std::string* error);

// Reads the classes back from loaded pages; false with *error set when any
// count or address does not fit the image's pageCount pages.
bool read(const PageGroupReader& pages, uint32_t pageCount, uint32_t classArray, std::vector<ImageClass>* out,
          std::string* error, std::vector<uint8_t>* bindings = nullptr);

}  // namespace image_classes
}  // namespace vylo
