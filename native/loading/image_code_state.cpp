/*
 * Turns a class's translation into bytes in the compiling run and puts it back in the installing
 * one. capture writes the verification outcome, then the method count, constructor bits, two class
 * addresses and a record per method; failureOf reads the outcome alone, and apply reads the rest.
 * Addresses are saved as a tag and a value, because the code pages may load elsewhere. For words
 * inside the code, classify writes a binding by name or characters, which resolve looks up later.
 * Reading goes through Reader and must follow the order of the put calls exactly.
 */
#include "native/loading/image_code_state.h"

#include <cstring>

#include "classes/class_registry.h"
#include "classes/linker.h"
#include "classes/method_lookup.h"
#include "classes/utf8.h"
#include "native/loading/run_time_compiler.h"
#include "vm/known_classes.h"
#include "layout/object_layout.h"

extern "C" char __executable_start[];
extern "C" char _end[];

namespace vylo::image_code_state {

namespace {

enum Tag : uint32_t { kZero = 0, kVirtual = 1, kAbsolute = 2 };
// Stands where the method count would be, so a reader must test for it before taking that word as
// a count.
constexpr uint32_t kFailed = 0xffffffff;  // the whole state of a class that failed
enum BindingKind : uint32_t { kClass = 1, kString = 2, kStatic = 3 };
// What translation records in a class's flags (of other classes too).
constexpr uint32_t kCtorBits = cls::kCtorAnyPackage | cls::kCtorNotFromOtherClass | cls::kNonPrivateCtor;

// The range is half open: _end itself is outside. Such addresses are saved unchanged, so they hold
// only where the executable sits at the same addresses in both runs.
bool inExecutable(uint32_t value) {
  return value >= reinterpret_cast<uint32_t>(__executable_start) && value < reinterpret_cast<uint32_t>(_end);
}

// Low byte first: 0x102 becomes 02 01 00 00. Reader::word copies the four bytes straight into a
// uint32_t, so the two agree on a little-endian machine.
void put(std::vector<uint8_t>* out, uint32_t w) {
  for (int k = 0; k < 4; k++) out->push_back(static_cast<uint8_t>(w >> (8 * k)));
}

void putText(std::vector<uint8_t>* out, std::string_view text) {
  put(out, static_cast<uint32_t>(text.size()));
  out->insert(out->end(), text.begin(), text.end());
}

// A code address of the run as (tag, value); false when it is neither.
bool putAddress(std::vector<uint8_t>* out, const CodeSpace& space, uint32_t real) {
  if (real == 0) {
    put(out, kZero);
    put(out, 0);
    return true;
  }
  uint32_t own = space.storeAddressOf(real);
  if (own != 0) {
    put(out, kVirtual);
    put(out, own);
    return true;
  }
  if (!inExecutable(real)) return false;
  put(out, kAbsolute);
  put(out, real);
  return true;
}

// Holds a reference, so the bytes must outlive it. at stays within bytes.size(), which keeps the
// subtractions below from wrapping.
struct Reader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  bool word(uint32_t* w) {
    if (bytes.size() - at < 4) return false;
    std::memcpy(w, bytes.data() + at, 4);
    at += 4;
    return true;
  }
  bool text(std::string* s) {
    uint32_t n;
    if (!word(&n) || n > bytes.size() - at) return false;
    s->assign(reinterpret_cast<const char*>(bytes.data() + at), n);
    at += n;
    return true;
  }
  // A saved code address as the installing machine's.
  bool address(const PageGroupReader& pages, uint32_t* real) {
    uint32_t tag, value;
    if (!word(&tag) || !word(&value)) return false;
    switch (tag) {
      case kZero: *real = 0; return value == 0;
      case kVirtual: *real = pages.realAddress({value}); return *real != 0;
      case kAbsolute: *real = value; return inExecutable(value);
      default: return false;
    }
  }
};

bool refuse(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

ClassDescriptor* loadedAt(uint32_t value) {
  for (int i = 0; i < ClassRegistry::loadedSlots(); i++) {
    // Slot 0 is id -1, slot 1 is id -2. The value is compared with known descriptors and not
    // dereferenced, so it may be any word.
    ClassDescriptor* c = ClassRegistry::byId(-i - 1);
    if (c != nullptr && reinterpret_cast<uint32_t>(c) == value) return c;
  }
  return nullptr;
}

}  // namespace

bool capture(ClassDescriptor* cls, const CodeSpace& space, const VerifyFailure& failure, std::vector<uint8_t>* out) {
  out->clear();
  // The low byte holds the kind, and bit 8 tells an empty message from none: kind 2 with a message
  // gives 0x102.
  put(out, failure.kind | (failure.hasMessage ? 0x100 : 0));
  putText(out, failure.message);
  if (cls->instanceSize < 0) {
    // Failed: the install fails it again the same way and never asks for code.
    put(out, kFailed);
    return true;
  }
  ClassInfo* info = ClassInfo::of(cls);
  if (info == nullptr) return false;
  put(out, static_cast<uint32_t>(info->methods.size()));
  put(out, cls->flags & kCtorBits);
  if (!putAddress(out, space, cls->constructor) || !putAddress(out, space, cls->staticInit)) return false;
  for (const MethodInfo& m : info->methods) {
    put(out, m.access);
    put(out, m.size);
    if (!putAddress(out, space, m.code)) return false;
    std::vector<std::pair<CodeAddress, CodeAddress>> pieces;
    if (m.is(methodflag::kCodeInPieces)) {
      // For a method in pieces, size is the index of its first pair in the MethodLookup table, and
      // the run of pairs ends at one whose start is 0.
      for (int pair = m.size;; pair++) {
        auto piece = MethodLookup::codePiece(pair);
        if (piece.first == 0) break;
        pieces.push_back(piece);
      }
    }
    put(out, static_cast<uint32_t>(pieces.size()));
    for (const auto& [start, end] : pieces) {
      // end is exclusive and may lie past the last mapped word, so the last word is mapped and 4
      // added back: for 0x1000 to 0x1010 that is 0x100c. An empty piece saves its start twice.
      uint32_t s = space.storeAddressOf(start), e = end > start ? space.storeAddressOf(end - 4) : s;
      if (s == 0 || e == 0) return false;
      put(out, s);
      put(out, end > start ? e + 4 : s);
    }
  }
  return true;
}

image_code::Named classify(CodeSpace::Fixup::Kind kind, uint32_t value) {
  image_code::Named named;
  if (inExecutable(value)) {
    named.kind = image_code::Named::Absolute;
    return named;
  }
  if (kind == CodeSpace::Fixup::Object) {
    // Classes are tried first; what is left is read through its header, so an Object value must
    // point at a live heap object.
    if (ClassDescriptor* c = loadedAt(value)) {
      put(&named.binding, kClass);
      putText(&named.binding, ClassRegistry::nameOf(c));
      named.kind = image_code::Named::Bound;
      return named;
    }
    auto* object = reinterpret_cast<ObjectHeader*>(value);
    if (object->vtable != nullptr && object->vtable->klass == KnownClasses::get(KnownClass::String)) {
      auto* s = reinterpret_cast<StringObject*>(object);
      std::string text;
      Utf8::append(text, stringChars(s), static_cast<size_t>(s->count));
      put(&named.binding, kString);
      putText(&named.binding, text);
      named.kind = image_code::Named::Bound;
    }
    return named;
  }
  if (kind == CodeSpace::Fixup::Data) {
    for (int i = 0; i < ClassRegistry::loadedSlots(); i++) {
      ClassDescriptor* c = ClassRegistry::byId(-i - 1);
      ClassInfo* info = c != nullptr ? ClassInfo::of(c) : nullptr;
      if (info == nullptr) continue;
      // A static field's offset is compared as a full address. The binding keeps the class name
      // and the field's index, so the installing run must list the class's fields in the same
      // order.
      for (size_t f = 0; f < info->fields.size(); f++) {
        const KniFieldID& field = info->fields[f];
        if (!field.isStatic() || static_cast<uint32_t>(field.offset) != value) continue;
        put(&named.binding, kStatic);
        putText(&named.binding, ClassRegistry::nameOf(c));
        put(&named.binding, static_cast<uint32_t>(f));
        named.kind = image_code::Named::Bound;
        return named;
      }
    }
  }
  // Nothing matched: the binding stays empty and kind keeps its default.
  return named;
}

bool resolve(const std::vector<uint8_t>& binding, uint32_t* address, std::string* error) {
  Reader in{binding};
  uint32_t kind;
  std::string text;
  if (!in.word(&kind) || !in.text(&text)) return refuse(error, "a binding cut short");
  switch (kind) {
    case kClass: {
      ClassDescriptor* c = ClassRegistry::findByName(text, false);
      if (c == nullptr) c = Linker::findClass(text, false, true);
      if (c == nullptr) return refuse(error, "no class " + text);
      *address = reinterpret_cast<uint32_t>(c);
      return true;
    }
    case kString: {
      ObjectHeader* s = RunTimeCompiler::get().space().memory.internString(text);
      if (s == nullptr) return refuse(error, "no room for a String");
      *address = reinterpret_cast<uint32_t>(s);
      return true;
    }
    case kStatic: {
      uint32_t index;
      ClassDescriptor* c = ClassRegistry::findByName(text, false);
      ClassInfo* info = c != nullptr ? ClassInfo::of(c) : nullptr;
      if (!in.word(&index) || info == nullptr || index >= info->fields.size() || !info->fields[index].isStatic() ||
          info->fields[index].offset == 0) {
        return refuse(error, "no static field of " + text);
      }
      *address = static_cast<uint32_t>(info->fields[index].offset);
      return true;
    }
    default:
      return refuse(error, "a binding of an unknown kind");
  }
}

bool failureOf(const std::vector<uint8_t>& state, VerifyFailure* failure) {
  Reader in{state};
  uint32_t kind;
  // Kinds 0 to 2 pass, with or without bit 8: 0x102 is accepted, 0x103 and 0x200 are not. The
  // message may already be overwritten when this returns false.
  if (!in.word(&kind) || !in.text(&failure->message) || (kind & 0xff) > 2 || kind > 0x1ff) return false;
  failure->kind = kind & 0xff;
  failure->hasMessage = (kind & 0x100) != 0;
  return true;
}

// Works in two passes: the state is parsed and checked into saved first, so a refusal leaves the
// class and the piece table untouched.
bool apply(ClassDescriptor* cls, const std::vector<uint8_t>& state, const PageGroupReader& pages,
           std::string* error) {
  ClassInfo* info = ClassInfo::of(cls);
  if (info == nullptr) return refuse(error, "no class information");
  Reader in{state};
  uint32_t count, ctorBits, constructor, staticInit;
  std::string message;
  // count serves as scratch here: this word is the verification kind, which failureOf reads.
  if (!in.word(&count) || !in.text(&message)) return refuse(error, "code state cut short");
  size_t body = in.at;
  if (in.word(&count) && count == kFailed) return refuse(error, "a class that failed when compiled");
  in.at = body;
  if (!in.word(&count) || count != info->methods.size() || !in.word(&ctorBits) || (ctorBits & ~kCtorBits) != 0 ||
      !in.address(pages, &constructor) || !in.address(pages, &staticInit)) {
    return refuse(error, "code state of another class");
  }
  struct Saved {
    uint32_t access, size, code;
    std::vector<std::pair<uint32_t, uint32_t>> pieces;
  };
  std::vector<Saved> saved(count);
  for (Saved& m : saved) {
    uint32_t pieces;
    // The size must fit the 16 bits of MethodInfo::size. A piece takes 8 bytes, so with 20 bytes
    // left a count above 2 is refused; that bounds the loop and lets its reads go unchecked.
    if (!in.word(&m.access) || !in.word(&m.size) || m.size > 0xffff || !in.address(pages, &m.code) ||
        !in.word(&pieces) || pieces > (state.size() - in.at) / 8) {
      return refuse(error, "method code state cut short");
    }
    for (uint32_t p = 0; p < pieces; p++) {
      uint32_t start, end;
      in.word(&start);
      in.word(&end);
      uint32_t realStart = pages.realAddress({start});
      uint32_t realEnd = end > start ? pages.realAddress({end - 4}) + 4 : realStart;
      // realEnd is 4 when the last word mapped to 0. A real end below the start means the two ends
      // did not land in order.
      if (realStart == 0 || realEnd < realStart || (end > start && realEnd == 4)) {
        return refuse(error, "a code piece outside the pages");
      }
      m.pieces.emplace_back(realStart, realEnd);
    }
    if (((m.access & methodflag::kCodeInPieces) != 0) != !m.pieces.empty()) {
      return refuse(error, "code pieces of another method");
    }
  }
  if (in.at != state.size()) return refuse(error, "bytes after the code state");
  // Checked whole: now the class takes it.
  for (uint32_t i = 0; i < count; i++) {
    MethodInfo& m = info->methods[i];
    Saved& s = saved[i];
    m.access = s.access;
    m.code = s.code;
    m.size = static_cast<uint16_t>(s.size);
    if (!s.pieces.empty()) {
      // The pairs get new indices in this machine's table, and the first replaces the saved size.
      // If two pieces land at 40 and 41, size becomes 40 and the (0, 0) pair after them ends the
      // run that capture walks.
      int first = -1;
      for (const auto& [start, end] : s.pieces) {
        int pair = MethodLookup::addCodePiece(start, end);
        if (first < 0) first = pair;
      }
      MethodLookup::addCodePiece(0, 0);
      m.size = static_cast<uint16_t>(first);
    }
    // Swapping with an empty vector frees the storage, which clear() would keep.
    std::vector<uint8_t>().swap(m.bytecode);
    std::vector<int32_t>().swap(m.handlers);
    std::vector<uint32_t>().swap(m.stackMap);
  }
  cls->constructor = constructor;
  cls->staticInit = staticInit;
  // Flag bits outside kCtorBits stay as this run set them.
  cls->flags = (cls->flags & ~kCtorBits) | ctorBits;
  return true;
}

}  // namespace vylo::image_code_state
