/*
 * Writes the root table, symbol parts, class table, code names and start-up list as raw words and
 * bytes. The root table takes two steps: reserveRootTable claims its room, and writeRootTable
 * fills it once the addresses and sizes in RootValues are known. The other writers reserve a
 * block, export its label and fill it in one go, and some leave their closing zeros to the
 * reserved bytes.
 */
#include "compiler/romgen/rom_tables.h"

#include <algorithm>
#include <string>

namespace vylo {
namespace RomTables {

namespace {

// Says where a slot's word comes from: a constant, a static area address, the image start, or a
// value handed over in RootValues.
enum class Root : uint8_t { Constant, StaticArea, StaticAreaEnd, ReferenceEnd, Image, StringTable, ClassTable,
                            PropertyTable, LockTableSize };
struct RootSlot {
  int slot;
  Root kind;
  // Used only when kind is Constant; the other kinds ignore it.
  uint32_t value;
};

// Slots not listed are 0.
constexpr RootSlot kRootSlots[] = {
    {root::kStaticAreaStart, Root::StaticArea, 0},
    {root::kStaticAreaEnd, Root::StaticAreaEnd, 0},
    {root::kRomBase, Root::Image, 0},
    {6, Root::Constant, root::kRomSlot6},
    {7, Root::Constant, root::kRomSlot7},
    {root::kRomStringTable, Root::StringTable, 0},
    {root::kRomClassTable, Root::ClassTable, 0},
    {10, Root::Constant, root::kRomSlot10},
    {root::kImageDisplacement, Root::Constant, root::kRomImageDisplacement},
    {root::kThreadStackSize, Root::Constant, root::kRomThreadStackSize},
    {16, Root::Constant, root::kRomSlot16},
    {root::kCompilerOptions, Root::Constant, root::kRomCompilerOptions},
    {root::kReferenceStaticsStart, Root::StaticArea, 0},
    {root::kReferenceStaticsEnd, Root::ReferenceEnd, 0},
    {root::kLockTableSize, Root::LockTableSize, 0},
    {root::kNativeHeadroom, Root::Constant, root::kRomNativeHeadroom},
    {25, Root::Constant, root::kRomSlot25},
    {root::kRomPropertyTable, Root::PropertyTable, 0},
    {root::kThreadTableSize, Root::Constant, root::kRomThreadTableSize},
    {root::kTimeSliceMicros, Root::Constant, root::kRomTimeSliceMicros},
};

}  // namespace

// Returns the table's address, not the start of the block. It has to be the image's first
// reservation, because writeRootTable takes the block's start as the ROM base.
uint32_t reserveRootTable(RomImage& image) {
  uint32_t start = image.reserve(root::kOffsetInImage + sizeof(RootTable));
  return start + root::kOffsetInImage;
}

void writeRootTable(RomImage& image, uint32_t at, const RootValues& v) {
  for (const RootSlot& s : kRootSlots) {
    uint32_t word = at + 4 * s.slot;
    switch (s.kind) {
      case Root::Constant: image.word(word, s.value); break;
      case Root::StaticArea: image.staticAreaWord(word, 0); break;
      case Root::StaticAreaEnd: image.symbolWord(word, kStaticAreaEndLabel); break;
      // Reference statics come first in the static area, so their end is an offset from its start:
      // with 40 bytes of references they occupy bytes 0 to 39.
      case Root::ReferenceEnd: image.staticAreaWord(word, v.referenceBytes); break;
      case Root::Image: image.code(word, at - root::kOffsetInImage); break;
      case Root::StringTable: image.code(word, v.stringTable); break;
      case Root::ClassTable: image.code(word, v.classTable); break;
      case Root::PropertyTable: image.code(word, v.propertyTable); break;
      case Root::LockTableSize: image.word(word, v.lockTableSize); break;
    }
  }
  // The end word lies one past the last slot.
  image.word(at + 4 * root::kSlotCount, root::kEndWord);
}

void writeSymbolPart(RomImage& image, RomSymbolBuilder& builder, const char* label) {
  // Entries begin after the shift word and one address per bucket: with 4096 buckets, at byte
  // 16388.
  constexpr uint32_t kBucketsStart = 4 + 4 * rom::kSymbolBuckets;
  uint32_t bytes = kBucketsStart;
  // Each bucket takes one byte more than its entries for the closing zero, so an empty bucket
  // still has an address, that of a lone zero.
  for (int k = 0; k < rom::kSymbolBuckets; k++) bytes += static_cast<uint32_t>(builder.bucket(k).size()) + 1;
  uint32_t at = image.reserve(bytes);
  image.exportLabel(at, label);
  image.word(at, symbol::kRomShift);
  uint32_t offset = kBucketsStart;
  for (int k = 0; k < rom::kSymbolBuckets; k++) {
    image.symbolWord(at + 4 + 4 * k, label, offset);
    for (uint8_t b : builder.bucket(k)) image.byte(at + offset++, b);
    offset++;  // the zero that ends the bucket
  }
}

// Elements keep the order of classes, and the array has no host counterpart.
uint32_t writeClassTable(RomObjectWriter& writer, RomImage& image, const std::vector<ClassDescriptor*>& classes,
                         const VTable* classArrayVTable) {
  std::vector<const void*> elements(classes.begin(), classes.end());
  uint32_t at = writer.writeArray(nullptr, classArrayVTable, elements);
  image.exportLabel(at, kClassTableLabel);
  return at;
}

// Writes the count, the sorted code addresses, the text offsets and then the text. For "A.b" and
// "C.d" the addresses start at byte 4, the offsets 0 and 4 at byte 12, and the text at byte 20, 28
// bytes in all.
void writeCodeNames(RomImage& image, std::vector<std::pair<CodeAddress, std::string>> methods) {
  std::sort(methods.begin(), methods.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // unique drops only neighbours, so the sort must come first. Methods that share an address keep
  // one name, and which one is not fixed, as the sort is not stable.
  methods.erase(std::unique(methods.begin(), methods.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                methods.end());
  uint32_t count = static_cast<uint32_t>(methods.size());
  uint32_t textBytes = 0;
  for (const auto& m : methods) textBytes += static_cast<uint32_t>(m.second.size()) + 1;
  uint32_t at = image.reserve(4 + 8 * count + textBytes);
  image.exportLabel(at, kCodeNamesLabel);
  image.word(at, count);
  uint32_t text = 0;
  for (uint32_t i = 0; i < count; i++) {
    image.code(at + 4 + 4 * i, methods[i].first);
    // The offset counts from the start of the text, not from the table.
    image.word(at + 4 + 4 * count + 4 * i, text);
    uint32_t chars = at + 4 + 8 * count + text;
    for (size_t k = 0; k < methods[i].second.size(); k++) {
      image.byte(chars + static_cast<uint32_t>(k), static_cast<uint8_t>(methods[i].second[k]));
    }
    text += static_cast<uint32_t>(methods[i].second.size()) + 1;  // the zero after it was reserved so
  }
}

void writeStartupList(RomImage& image, const std::vector<CodeAddress>& initialisers) {
  // The extra word is the zero that ends the list. It is left as reserved, so an initialiser
  // address of 0 would end the list early.
  uint32_t at = image.reserve(4 * static_cast<uint32_t>(initialisers.size() + 1));
  image.exportLabel(at, kStartupListLabel);
  for (size_t i = 0; i < initialisers.size(); i++) image.code(at + 4 * static_cast<uint32_t>(i), initialisers[i]);
}

}  // namespace RomTables
}  // namespace vylo
