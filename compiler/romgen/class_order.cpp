/*
 * Collects from raw class files the names that should precede each class, then emits a depth-first
 * post-order over them. FactsReader makes a single forward pass over the bytes, so its skips must
 * match the class file format field by field. Sorter gathers all facts in its constructor;
 * startupOrder then visits the priority list, then the sorted names, and takes the result once.
 */
#include "compiler/romgen/class_order.h"

#include <algorithm>
#include <map>
#include <set>

#include "classes/class_info.h"
#include "classes/class_registry.h"
#include "classes/constant_pool.h"
#include "classes/linker.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/classfile/class_file_reader.h"

namespace vylo {

// Strings and classes come first as the kernel knows them. The console
// stream's initialiser points System's streams at the console, and a trace
// needs Throwable and StringBuffer: all are ready before any other class's
// initialiser, so one that fails at start-up still shows its trace.
const std::vector<std::string> kInitialisedFirst = {
    "java.lang.Object",    "java.lang.Class",       "java.lang.String",
    "java.lang.System",    "com.vylo.io.ConsoleOutputStream", "java.lang.Throwable",
    "java.lang.StringBuffer",
};

namespace {

// What the order needs of one class file: its superclass and interfaces,
// and the classes its initialiser uses first (by getstatic, putstatic,
// invokestatic or new). Dotted names.
struct OrderFacts {
  std::vector<std::string> before;
};

class FactsReader {
 public:
  explicit FactsReader(const std::vector<uint8_t>& bytes) : r_(bytes.data(), bytes.size()) {}

  bool read(OrderFacts* facts) {
    r_.skip(8);  // magic, versions: the loader checks them
    int count = static_cast<int>(r_.readU2());
    tags_.assign(count, 0);
    first_.assign(count, 0);
    utf8_.assign(count, std::string());
    for (int i = 1; i < count && r_.remaining() > 0; i++) {
      int tag = static_cast<int>(r_.readU1());
      tags_[i] = tag;
      switch (tag) {
        case cp::kUtf8: r_.readBytes(r_.readU2(), &utf8_[i]); break;
        case cp::kInteger: case cp::kFloat: r_.skip(4); break;
        // A long or double fills two indices: one at 5 puts the next constant at 7, and 6 keeps
        // tag 0, so lookups reject it.
        case cp::kLong: case cp::kDouble: r_.skip(8); i++; break;
        case cp::kClass: case cp::kString: first_[i] = static_cast<int>(r_.readU2()); break;
        case cp::kFieldref: case cp::kMethodref: case cp::kInterfaceMethodref: case cp::kNameAndType:
          first_[i] = static_cast<int>(r_.readU2());  // the class of a member
          r_.skip(2);
          break;
        // An unknown tag has no known size, so nothing after it could be located.
        default: return false;
      }
    }
    r_.skip(4);  // access flags, this class
    // Index 0, the superclass of java.lang.Object, adds nothing.
    addClass(static_cast<int>(r_.readU2()), facts);
    for (int n = static_cast<int>(r_.readU2()); n > 0 && r_.remaining() > 0; n--) {
      addClass(static_cast<int>(r_.readU2()), facts);
    }
    skipMembers();
    for (int n = static_cast<int>(r_.readU2()); n > 0 && r_.remaining() > 0; n--) {
      r_.skip(2);
      bool initialiser = utf8(static_cast<int>(r_.readU2())) == "<clinit>";
      r_.skip(2);
      for (int a = static_cast<int>(r_.readU2()); a > 0 && r_.remaining() > 0; a--) {
        bool code = utf8(static_cast<int>(r_.readU2())) == "Code";
        uint32_t length = r_.readU4();
        // Eight bytes precede the bytecode; a shorter length would wrap in the unsigned
        // subtractions below.
        if (!(initialiser && code) || length < 8) {
          r_.skip(length);
          continue;
        }
        r_.skip(4);  // max stack, max locals
        uint32_t codeLength = r_.readU4();
        if (codeLength > length - 8 || codeLength > r_.remaining()) return false;
        std::vector<uint8_t> bytecode;
        r_.readInto(codeLength, &bytecode);
        addInitialiserUses(bytecode, facts);
        // Passes the exception table and nested attributes to reach the next attribute: length 30
        // with 10 bytes of code leaves 12.
        r_.skip(length - 8 - codeLength);
      }
    }
    return r_.remaining() >= 0;
  }

 private:
  const std::string& utf8(int index) const {
    // Gives the returned reference something to bind to when the index is out of range or not a
    // Utf8 entry.
    static const std::string none;
    return index > 0 && index < static_cast<int>(tags_.size()) && tags_[index] == cp::kUtf8 ? utf8_[index] : none;
  }
  void addClass(int index, OrderFacts* facts) const {
    if (index <= 0 || index >= static_cast<int>(tags_.size()) || tags_[index] != cp::kClass) return;
    std::string name = utf8(first_[index]);
    std::replace(name.begin(), name.end(), '/', '.');
    facts->before.push_back(std::move(name));
  }
  // Passes the fields, whose sizes vary with their attributes, to reach the methods.
  void skipMembers() {
    for (int n = static_cast<int>(r_.readU2()); n > 0 && r_.remaining() > 0; n--) {
      r_.skip(6);
      for (int a = static_cast<int>(r_.readU2()); a > 0 && r_.remaining() > 0; a--) {
        r_.skip(2);
        r_.skip(r_.readU4());
      }
    }
  }
  // Scans in address order without following branches or calls, so a class used only inside a
  // called method adds no constraint.
  void addInitialiserUses(const std::vector<uint8_t>& bytecode, OrderFacts* facts) const {
    const uint8_t* code = bytecode.data();
    int length = static_cast<int>(bytecode.size());
    for (int pc = 0; pc < length;) {
      int n = bc::instructionLength(code, length, pc);
      if (n <= 0) break;
      int op = code[pc];
      if (op == bc::getstatic || op == bc::putstatic || op == bc::invokestatic || op == bc::new_) {
        int index = code[pc + 1] << 8 | code[pc + 2];
        // A member's operand leads to its class through first_, while new names the class
        // directly. An index out of range goes on unchanged for addClass to reject.
        bool member = op != bc::new_ && index > 0 && index < static_cast<int>(tags_.size());
        addClass(member ? first_[index] : index, facts);
      }
      pc += n;
    }
  }

  ClassFileReader r_;
  std::vector<int> tags_, first_;  // per constant: tag, first index
  std::vector<std::string> utf8_;
};

class Sorter {
 public:
  Sorter(const std::vector<std::string>& names, const ClassFileBytes& read) : known_(names.begin(), names.end()) {
    std::vector<uint8_t> bytes;
    for (const std::string& name : names) {
      OrderFacts& facts = facts_[name];
      // A failed read may have gathered some names already; they are dropped so that a broken file
      // constrains nothing.
      if (!read(name, &bytes) || !FactsReader(bytes).read(&facts)) facts.before.clear();
    }
  }

  // Emits a class after its constraints. If A and B need each other and A is visited first, B
  // finds A active, skips it and is emitted first: B, A. An initialiser's use of its own class is
  // skipped likewise.
  void visit(const std::string& name) {
    if (!known_.count(name) || done_.count(name) || active_.count(name)) return;  // a cycle: first come
    active_.insert(name);
    for (const std::string& first : facts_[name].before) visit(first);
    active_.erase(name);
    done_.insert(name);
    order_.push_back(name);
  }
  std::vector<std::string> take() { return std::move(order_); }

 private:
  std::set<std::string> known_, done_, active_;
  std::map<std::string, OrderFacts> facts_;
  std::vector<std::string> order_;
};

}  // namespace

std::vector<std::string> startupOrder(const std::vector<std::string>& sortedNames, const ClassFileBytes& read) {
  Sorter sorter(sortedNames, read);
  // Constraints still apply here, so a class that a priority class needs comes before it. Priority
  // names absent from sortedNames are ignored.
  for (const std::string& name : kInitialisedFirst) sorter.visit(name);
  for (const std::string& name : sortedNames) sorter.visit(name);
  return sorter.take();
}

}  // namespace vylo
