/*
 * Copies the finished code pages of a recording CodeSpace into an image store, expressing address
 * words anew so that they no longer depend on where the compiling run had its memory. Each page is
 * first copied word by word, then the fixups overwrite the words that name something. Words whose
 * target must be found again at load get an id, and the bindings table says what each id stands
 * for; readBindings takes that table apart again.
 */
#include "compiler/codestore/image_code.h"

#include <cstring>
#include <map>
#include <utility>

namespace vylo::image_code {

namespace {

constexpr uint32_t kPage = vspace::kPageSize;

void putWord(std::vector<uint8_t>* out, uint32_t w) {
  for (int k = 0; k < 4; k++) out->push_back(static_cast<uint8_t>(w >> (8 * k)));
}

uint32_t wordAt(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

bool refuse(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

// A B/BL of the kind from `at` to `target` (both virtual, within reach).
uint32_t branchWord(uint32_t at, uint32_t target, uint32_t kind) {
  // kind is condition * 2 + link, so shifting by 27 puts the condition in the top four bits. The
  // offset counts words from at + 8, as ARM branches do: kind 29 from 0 to 0x100 gives 0xEB00003E.
  return ((kind & 0x1e) << 27) | 0x0A000000u | ((kind & 1) << 24) | (((target - at - 8) >> 2) & 0x00FFFFFFu);
}

}  // namespace

bool writePages(const CodeSpace& space, CodeImageStore& store, const Classifier& classify,
                std::vector<uint8_t>* bindings, std::string* error) {
  const char* why = nullptr;
  std::vector<CodeSpace::Fixup> fixups = space.fixups(&why);
  if (why != nullptr) return refuse(error, why);
  std::map<std::pair<int, uint32_t>, uint32_t> ids;  // (kind, value) -> id
  bindings->clear();
  size_t next = 0;
  for (uint32_t k = 0; k < space.pageCount(); k++) {
    uint32_t page = vspace::kPageBase + k * kPage;
    uint32_t used = space.pageUsed(k);
    uint32_t start = store.allocate(nullptr, kPage, kPage);
    // Fixups and branches carry the space's virtual addresses, so every page must land at the same
    // virtual address in the store. The first allocation therefore has to return
    // vspace::kPageBase.
    if (start != page) return refuse(error, store.failure() != nullptr ? store.failure() : "code page misplaced");
    const uint8_t* bytes = space.pageBytes(k);
    for (uint32_t at = 0; at < used; at += 4) store.storeInt(page + at, wordAt(bytes + at));
    // Fixups are in address order, so next runs on from page to page and one pass serves them all.
    for (; next < fixups.size() && fixups[next].at < page + kPage; next++) {
      const CodeSpace::Fixup& f = fixups[next];
      // With 10 bytes used the limit is 12, so a fixup at 8 counts and one at 12 is skipped.
      if (f.at >= page + ((used + 3) & ~3u)) continue;  // left behind past the code
      switch (f.kind) {
        case CodeSpace::Fixup::CodeWord:
          if (!store.storeLiteral(f.at, {LiteralKind::CodeAddress, Operand::of(f.target)})) {
            return refuse(error, "a code address outside the pages");
          }
          break;
        case CodeSpace::Fixup::CodeBranch:
          store.storeBranch(f.at, branchWord(f.at, f.target, f.branchKind));
          break;
        default: {
          Named named = classify(f.kind, f.target);
          if (named.kind == Named::Refused) return refuse(error, "a word naming what an image cannot hold");
          if (f.kind == CodeSpace::Fixup::FarBranch) {
            // The word passed has offset field 0, as storeFarBranch requires: a branch from 0 to 8
            // encodes exactly that.
            if (named.kind != Named::Absolute ||
                store.storeFarBranch(f.at, branchWord(0, 8, f.branchKind), Operand::of(f.target)) !=
                    FarBranch::Placed) {
              return refuse(error, "a branch out of the image");
            }
          } else if (named.kind == Named::Absolute) {
            store.storeAbsolute(f.at, f.target);
          } else {
            // Words naming the same target share one id and one table entry. A new key reads as 0,
            // which is never an id.
            uint32_t& id = ids[{f.kind == CodeSpace::Fixup::Object ? 0 : 1, f.target}];
            if (id == 0) {
              id = store.newId();
              // An entry is id, length, bytes and zero padding to a word: a binding of 5 bytes
              // takes 16.
              putWord(bindings, id);
              putWord(bindings, static_cast<uint32_t>(named.binding.size()));
              bindings->insert(bindings->end(), named.binding.begin(), named.binding.end());
              while (bindings->size() % 4 != 0) bindings->push_back(0);
            }
            store.referenceId(f.at, id);
          }
        }
      }
    }
    store.setUsage(nullptr, page + used);
  }
  if (const char* failure = store.failure()) return refuse(error, failure);
  return true;
}

// On false, *out may hold the entries before the bad one.
bool readBindings(const std::vector<uint8_t>& table, uint32_t idCount, std::vector<Binding>* out) {
  out->clear();
  size_t at = 0;
  while (at < table.size()) {
    if (table.size() - at < 8) return false;
    uint32_t id = wordAt(table.data() + at), length = wordAt(table.data() + at + 4);
    at += 8;
    // Comparing the length with what remains avoids a sum that could overflow.
    if (id == 0 || id > idCount || length > table.size() - at) return false;
    out->push_back({id, std::vector<uint8_t>(table.begin() + static_cast<long>(at),
                                             table.begin() + static_cast<long>(at + length))});
    at += (length + 3) & ~size_t{3};
  }
  // Skipping the padding can step past the end, so a table whose last entry lacks its padding is
  // refused.
  return at == table.size();
}

}  // namespace vylo::image_code
