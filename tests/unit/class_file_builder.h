// Writes small class files by hand, so tests can make the defects ecj never
// produces. Indices are constant-pool indices; bytes are big-endian.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vylo::testing {

// Assembles a class file in memory: pool entries, fields and methods are appended as bytes to
// separate buffers, and the build methods join these behind a header in file order. Pool methods
// return the index of their entry, which callers pass on to whatever refers to it. Names and
// attributes land in the same builder's pool, so everything must be added before the file is
// built. Values are written as given, without checks, which is how a test gets wrong indices,
// lengths and counts into a file.
struct ClassFileHeader {
  uint32_t magic = 0xcafebabe;
  int minor = 3, major = 45;
  uint32_t access = 0x21;         // public super
  std::vector<uint8_t> poolTail;  // raw entries laid after all others
  // Kept apart from the tail's bytes so that the two can disagree: a long laid in the tail with a
  // 1 here claims one slot where it needs two.
  int poolTailEntries = 0;
};

class ClassFileBuilder {
 public:
  using Bytes = std::vector<uint8_t>;

  static void u1(Bytes& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
  // Keeps the low 16 bits, so a count of 65536 would be written as 0.
  static void u2(Bytes& b, uint32_t v) { u1(b, v >> 8); u1(b, v); }
  static void u4(Bytes& b, uint32_t v) { u2(b, v >> 16); u2(b, v); }

  // Constant-pool entries; each returns its index.
  int utf8Bytes(const std::string& bytes) {
    // Adds an entry on each call, even for bytes already in the pool, and accepts malformed text;
    // utf8() is the one that shares entries.
    u1(pool_, 1);
    u2(pool_, static_cast<uint32_t>(bytes.size()));
    pool_.insert(pool_.end(), bytes.begin(), bytes.end());
    return count_++;
  }
  int utf8(const std::string& text) {
    // The 0 only holds the place: a new text gets its real index on the next line, and a known
    // text keeps the one it has.
    auto [it, added] = utf8Indices_.try_emplace(text, 0);
    if (added) it->second = utf8Bytes(text);
    return it->second;
  }
  // The Utf8 is shared but the Class entry is not: two calls with one name give two indices.
  int classRef(const std::string& slashed) { return entry(7, {utf8(slashed)}); }
  int string(const std::string& text) { return entry(8, {utf8(text)}); }
  int integer(uint32_t v) {
    u1(pool_, 3);
    u4(pool_, v);
    return count_++;
  }
  int longConstant(uint64_t v) {
    u1(pool_, 5);
    u4(pool_, static_cast<uint32_t>(v >> 32));
    u4(pool_, static_cast<uint32_t>(v));
    int index = count_;
    // A long takes up two indices, so if it gets 5 the next entry gets 7.
    count_ += 2;
    return index;
  }
  int nameAndType(const std::string& name, const std::string& descriptor) {
    return entry(12, {utf8(name), utf8(descriptor)});
  }
  int fieldRef(const std::string& cls, int nat) { return entry(9, {classRef(cls), nat}); }
  int methodRef(const std::string& cls, int nat) { return entry(10, {classRef(cls), nat}); }
  // The braces at the call sites are evaluated before this body runs, so the entries an entry
  // refers to are laid whole in front of it and its own bytes stay together.
  int entry(int tag, std::initializer_list<int> indices) {
    u1(pool_, tag);
    for (int i : indices) u2(pool_, i);
    return count_++;
  }
  void rawPool(const Bytes& bytes, int entries) {
    pool_.insert(pool_.end(), bytes.begin(), bytes.end());
    // Moves on by the caller's number, whatever the bytes hold; a wrong number shifts the index of
    // each later entry.
    count_ += entries;
  }

  Bytes attribute(const std::string& name, const Bytes& body) {
    Bytes b;
    u2(b, utf8(name));
    u4(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
  }
  Bytes code(int maxStack, int maxLocals, const Bytes& bytecode, const Bytes& handlers = {},
             const std::vector<Bytes>& attributes = {}, int handlerCount = 0) {
    Bytes b;
    u2(b, maxStack);
    u2(b, maxLocals);
    u4(b, static_cast<uint32_t>(bytecode.size()));
    b.insert(b.end(), bytecode.begin(), bytecode.end());
    // The count comes from the caller and not from the size of the rows. Rows passed with the
    // default 0 would be read as the attributes that follow.
    u2(b, handlerCount);
    b.insert(b.end(), handlers.begin(), handlers.end());
    u2(b, static_cast<uint32_t>(attributes.size()));
    for (const Bytes& a : attributes) b.insert(b.end(), a.begin(), a.end());
    return attribute("Code", b);
  }
  // No stack, one local for the receiver, and the single instruction 0xb1, return.
  Bytes returnCode() { return code(0, 1, {0xb1}); }

  // One exception-table row of code().
  static Bytes handler(int start, int end, int pc, int catchType) {
    Bytes b;
    u2(b, start);
    u2(b, end);
    u2(b, pc);
    u2(b, catchType);
    return b;
  }

  // StackMap entries: a tag (0 top .. 6 uninitialized this), an object of a
  // Class entry (tag 7) or the object of the `new` at an offset (tag 8).
  struct MapType {
    int tag;
    int operand = 0;
  };
  static MapType object(int classIndex) { return {7, classIndex}; }
  static MapType uninitialized(int offset) { return {8, offset}; }
  struct MapFrame {
    int offset;
    std::vector<MapType> locals = {}, stack = {};
  };
  Bytes stackMap(const std::vector<MapFrame>& frames) {
    Bytes body;
    u2(body, static_cast<uint32_t>(frames.size()));
    for (const MapFrame& f : frames) {
      u2(body, f.offset);
      for (const std::vector<MapType>* list : {&f.locals, &f.stack}) {
        u2(body, static_cast<uint32_t>(list->size()));
        for (const MapType& t : *list) {
          u1(body, t.tag);
          // Tags 0 to 6 are a single byte in the file; an operand set on one of them is dropped.
          if (t.tag >= 7) u2(body, t.operand);
        }
      }
    }
    return attribute("StackMap", body);
  }

  void field(uint32_t access, const std::string& name, const std::string& descriptor,
             const std::vector<Bytes>& attributes = {}) {
    member(fields_, access, name, descriptor, attributes);
    fieldCount_++;
  }
  void method(uint32_t access, const std::string& name, const std::string& descriptor,
              const std::vector<Bytes>& attributes) {
    member(methods_, access, name, descriptor, attributes);
    methodCount_++;
  }

  using Header = ClassFileHeader;
  Bytes build(const std::string& thisName, const std::string& superName, const Header& h = Header(),
              const std::vector<std::string>& interfaces = {}) {
    std::vector<int> interfaceIndices;
    for (const std::string& i : interfaces) interfaceIndices.push_back(classRef(i));
    return buildWithInterfaceEntries(thisName, superName, h, interfaceIndices);
  }
  // The same with the interfaces given as Class entries already in the pool.
  Bytes buildWithInterfaceEntries(const std::string& thisName, const std::string& superName, const Header& h,
                                  const std::vector<int>& interfaceIndices) {
    // The class references go into the pool before its count and bytes are copied below; made
    // later, they would be missing from the file.
    int thisIndex = classRef(thisName);
    // An empty super name writes index 0 and adds no entry.
    int superIndex = superName.empty() ? 0 : classRef(superName);
    Bytes b;
    u4(b, h.magic);
    u2(b, h.minor);
    u2(b, h.major);
    u2(b, count_ + h.poolTailEntries);
    b.insert(b.end(), pool_.begin(), pool_.end());
    b.insert(b.end(), h.poolTail.begin(), h.poolTail.end());
    u2(b, h.access);
    u2(b, thisIndex);
    u2(b, superIndex);
    u2(b, static_cast<uint32_t>(interfaceIndices.size()));
    for (int i : interfaceIndices) u2(b, i);
    u2(b, fieldCount_);
    b.insert(b.end(), fields_.begin(), fields_.end());
    u2(b, methodCount_);
    b.insert(b.end(), methods_.begin(), methods_.end());
    u2(b, 0);  // class attributes
    return b;
  }

 private:
  void member(Bytes& out, uint32_t access, const std::string& name, const std::string& descriptor,
              const std::vector<Bytes>& attributes) {
    u2(out, access);
    u2(out, utf8(name));
    u2(out, utf8(descriptor));
    u2(out, static_cast<uint32_t>(attributes.size()));
    for (const Bytes& a : attributes) out.insert(out.end(), a.begin(), a.end());
  }

  Bytes pool_, fields_, methods_;
  // Both the next free index and the count the file states. Index 0 is not handed out, so three
  // one-slot entries give a count of 4.
  int count_ = 1;
  int fieldCount_ = 0, methodCount_ = 0;
  std::unordered_map<std::string, int> utf8Indices_;
};

}  // namespace vylo::testing
