/*
 * Packs a method descriptor into a 16-bit code and reads it back. Encoding turns each type into
 * one or more nibbles, ending with a void or end marker; short sequences fit in the code itself,
 * and longer ones are interned in the current space's descriptor table. The Decoder reverses this
 * one type at a time, and the printing and counting functions are built on it. Table codes
 * therefore need the space that made them to be current.
 */
#include "classes/descriptor_codec.h"

#include "classes/class_registry.h"
#include "classes/class_space.h"
#include "classes/descriptors.h"
#include "classes/link_error.h"
#include "classes/linker.h"

namespace vylo {
namespace DescriptorCodec {

namespace {
// Values 4 to 11 are left out because primitive types are written as their own type codes, which
// must not collide with these markers.
enum Nibble : uint8_t {
  kObject = 0,
  kString = 1,
  kIntArray = 2,
  kByteArray = 3,
  kCharArray = 12,
  kVoidReturn = 13,
  kEnd = 14,
  kEscape = 15,
};

struct WellKnown {
  const char* name;
  uint8_t nibble;
};
constexpr WellKnown kWellKnown[] = {
    {"java.lang.Object", kObject}, {"java.lang.String", kString}, {"[I", kIntArray},
    {"[B", kByteArray},            {"[C", kCharArray},
};

// Other classes are written as an escape and three hex digits of the id: 0x123 becomes 15, 1, 2,
// 3. Above 0xeff the first digit could be 15 and look like a second escape, so a long form with
// two escapes and four digits is used: 0xf12 becomes 15, 15, 0, 15, 1, 2.
void writeClass(std::vector<uint8_t>& out, std::string_view name) {
  for (const WellKnown& k : kWellKnown) {
    if (name == k.name) {
      out.push_back(k.nibble);
      return;
    }
  }
  int id;
  try {
    id = Linker::findClass(name, false, true)->classId;
  } catch (LinkError& e) {
    // Only this kind of link error is absorbed, so that the descriptor can still be encoded; other
    // kinds reach the caller.
    if (e.kind != LinkError::kError) throw;
    id = tc::kBadClass;
  }
  uint16_t bits = static_cast<uint16_t>(id);
  out.push_back(kEscape);
  if (bits > 0xeff) {
    out.push_back(kEscape);
    out.push_back(bits >> 12);
  }
  out.push_back((bits >> 8) & 0xf);
  out.push_back((bits >> 4) & 0xf);
  out.push_back(bits & 0xf);
}

// Writes the type at d[i]; returns the index after it.
size_t writeType(std::vector<uint8_t>& out, std::string_view d, size_t i) {
  size_t start = i;
  while (i < d.size() && d[i] == '[') i++;
  if (i >= d.size()) formatError();
  size_t end = i + 1;
  if (d[i] == 'L') {
    end = d.find(';', i);
    if (end == std::string_view::npos) formatError();
    end++;
  }
  if (i == start && d[i] != 'L') {
    int code = Descriptors::typeCode(d[i]);
    if (code == 0 || code == tc::kReference) formatError();
    out.push_back(static_cast<uint8_t>(code));
  } else if (i == start) {
    // Drops the leading L and the closing semicolon, as classes are looked up by their bare dotted
    // name.
    writeClass(out, d.substr(i + 1, end - i - 2));
  } else {
    writeClass(out, d.substr(start, end - start));  // arrays are named by their descriptor
  }
  return end;
}
}  // namespace

uint16_t encodeMethod(std::string_view d) {
  std::vector<uint8_t> nibbles;
  if (d.empty() || d[0] != '(') formatError();
  size_t i = 1;
  while (i < d.size() && d[i] != ')') i = writeType(nibbles, d, i);
  // Catches both a missing closing parenthesis and a missing return type.
  if (i + 1 >= d.size()) formatError();
  if (d[i + 1] == 'V') {
    nibbles.push_back(kVoidReturn);
  } else {
    writeType(nibbles, d, i + 1);
    nibbles.push_back(kEnd);
  }
  // Three nibbles fit beside the inline tag, and a fourth may be dropped if it is the end marker,
  // since the Decoder appends one. "(Ljava.lang.String;)V" gives 1, 13 and so kInline | 0x0d1; the
  // unused zero nibble lies behind the void marker and is not read.
  if (nibbles.size() <= 3 || (nibbles.size() == 4 && nibbles[3] == kEnd)) {
    uint16_t code = kInline;
    for (size_t k = 0; k < nibbles.size() && k < 3; k++) code |= nibbles[k] << (4 * k);
    return code;
  }
  std::string packed((nibbles.size() + 1) / 2, '\0');
  if (packed.size() > kMaxPackedBytes) formatError();
  // The low nibble comes first: 1, 2, 3, 12, 14 pack into 0x21, 0xc3, 0x0e. An odd count leaves a
  // zero nibble after the marker, where decoding has already stopped.
  for (size_t k = 0; k < nibbles.size(); k++) packed[k / 2] |= static_cast<char>(nibbles[k] << (k & 1 ? 4 : 0));
  int32_t id = ClassSpace::current().descriptors.intern(packed);
  if (id < 0) formatError();
  return static_cast<uint16_t>(id);
}

Decoder::Decoder(uint16_t code) {
  if ((code & 0xf000) == kInline) {
    for (int k = 0; k < 3; k++) nibbles_.push_back((code >> (4 * k)) & 0xf);
    nibbles_.push_back(kEnd);
    return;
  }
  std::string packed;
  // An unknown id decodes as an empty sequence, which printSignature shows as "()?".
  if (!ClassSpace::current().descriptors.text(code, &packed)) packed.clear();
  for (char byte : packed) {
    nibbles_.push_back(byte & 0xf);
    // The mask also removes the sign bits that the shift brings in where char is signed.
    nibbles_.push_back((byte >> 4) & 0xf);
  }
  nibbles_.push_back(kEnd);
}

int Decoder::nibble() { return at_ < nibbles_.size() ? nibbles_[at_++] : static_cast<uint8_t>(kEnd); }

// Returns argument types and then the return type, with no mark between them. Once void or the end
// is reached, that value is repeated on every further call, which lets callers ask afterwards how
// the sequence ended.
int Decoder::next() {
  if (done_) return last_;
  int n = nibble();
  int result;
  switch (n) {
    case kVoidReturn: result = tc::kVoid; break;
    case kEnd: result = tc::kEnd; break;
    case kEscape: {
      int first = nibble();
      uint16_t bits;
      if (first == kEscape) {
        bits = static_cast<uint16_t>(nibble() << 12);
        bits |= nibble() << 8;
      } else {
        bits = static_cast<uint16_t>(first << 8);
      }
      bits |= nibble() << 4;
      bits |= nibble();
      // Going through int16_t restores negative class ids, which were written as their unsigned 16
      // bits.
      result = static_cast<int16_t>(bits);
      break;
    }
    default:
      if (type::isPrimitive(n)) {
        result = n;
      } else {
        const char* name = n == kObject ? "java.lang.Object" : n == kString ? "java.lang.String"
                         : n == kIntArray ? "[I" : n == kByteArray ? "[B" : "[C";
        result = Linker::findClass(name, false, true)->classId;
      }
  }
  if (result == tc::kVoid || result == tc::kEnd) {
    done_ = true;
    last_ = result;
  }
  return result;
}

namespace {
std::string typeText(int code) {
  if (code == tc::kVoid) return "V";
  if (type::isPrimitive(code)) return std::string(1, Descriptors::primitiveChar(code));
  if (code == tc::kBadClass) return "Lcom.vylo.BAD_CLASS;";
  ClassDescriptor* c = code >= type::kFirstRomClass || code < 0 ? ClassRegistry::byId(code) : nullptr;
  if (c == nullptr) return "Lcom.vylo.UNKNOWN_CLASS;";
  std::string name(Linker::nameOf(c));
  return (c->flags & cls::kArray) ? name : "L" + name + ";";
}
}  // namespace

std::string printSignature(uint16_t code) {
  Decoder decoder(code);
  std::string text = "(";
  std::vector<int> types;
  for (int t = decoder.next(); t != tc::kVoid && t != tc::kEnd; t = decoder.next()) types.push_back(t);
  bool voidReturn = decoder.next() == tc::kVoid;
  // Without a void return the last type is the return type and is held back here. Adding 1 on the
  // left, not subtracting on the right, avoids wrapping when the list is empty.
  for (size_t i = 0; i + (voidReturn ? 0 : 1) < types.size(); i++) text += typeText(types[i]);
  text += ")";
  text += voidReturn ? "V" : types.empty() ? "?" : typeText(types.back());
  return text;
}

// Counts the descriptor's arguments alone, without a receiver: "(J[C)I" gives 2 + 1 = 3, after the
// int return type is removed.
int argumentWords(uint16_t code) {
  Decoder decoder(code);
  std::vector<int> types;
  for (int t = decoder.next(); t != tc::kVoid && t != tc::kEnd; t = decoder.next()) types.push_back(t);
  if (decoder.next() == tc::kEnd && !types.empty()) types.pop_back();  // the return type
  int words = 0;
  for (int t : types) words += type::isWide(t) ? 2 : 1;
  return words;
}

}  // namespace DescriptorCodec
}  // namespace vylo
