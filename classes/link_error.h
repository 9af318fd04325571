// LinkError: a linking error as a C++ value, raised inside the loader.
// Each is a kind (the Java class they become) and the exact message. The
// loader, preparation and resolution raise them with raise(); the entry points
// of those subsystems catch them and hand back a LinkError, so no C++ exception
// ever leaves the compiler and no Java throw crosses its frames. The message
// names the class (and method) being linked, kept in the linking context.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "classes/symbol_table.h"

namespace vylo {

struct LinkError {
  enum Kind : uint8_t {
    kError,             // java.lang.Error
    kNoClassDefFound,   // java.lang.NoClassDefFoundError
    kOutOfMemory,       // java.lang.OutOfMemoryError (no message)
  };
  Kind kind = kError;
  std::string message;
};

using LinkStatus = std::optional<LinkError>;

// What a linking message names: the class and method being worked on.
class LinkContext {
 public:
  static void set(std::string_view className, SymbolId methodId = 0);
  static void setMethod(SymbolId methodId) { state().methodId = methodId; }  // the class stays
  static void clear() { set({}, 0); }
  static const std::string& className() { return state().className; }
  static SymbolId methodId() { return state().methodId; }
  // "" without a class, else " (used in " + class [+ "." + method] + ")".
  static std::string use();

  // What the context keeps; the current class model holds it.
  struct State {
    std::string className;
    SymbolId methodId = 0;
  };

 private:
  static State& state();  // the current model's
};

// Sets the context for a scope and puts the previous one back after it.
class LinkContextScope {
 public:
  LinkContextScope(std::string_view className, SymbolId methodId = 0);
  // Another method of the class already named: nothing is copied, however
  // long the class's name.
  explicit LinkContextScope(SymbolId methodId);
  ~LinkContextScope();

 private:
  std::string savedClass_;
  SymbolId savedMethod_;
  bool classKept_ = false;
};

// The one wording of each linking error.
namespace linkerr {
LinkError classNotFound(std::string_view name);
LinkError fieldNotFound(std::string_view className, std::string_view fieldName);
LinkError methodNotFound(std::string_view className, std::string_view methodName,
                         std::string_view signature);
LinkError abstractMethodCalled(std::string_view className, std::string_view methodName,
                               std::string_view signature);
LinkError incompatibleClassChange(std::string_view name);
LinkError classFormatError();
LinkError circularSuperclass(std::string_view name);
LinkError verifyError(int code);
LinkError outOfMemory();
// A class beyond a table's fixed room: `what` says which, and its limit.
LinkError classTooLarge(std::string_view what);
}  // namespace linkerr

// The trap compiled code calls in place of a reference that cannot be
// resolved: kind 7 (NoClassDefFoundError) for none or a NoClassDefFoundError,
// else kind 5 (Error).
constexpr int kTrapNoClassDef = 7;
constexpr int kTrapError = 5;
inline int trapKindFor(const LinkError* error) {
  return error == nullptr || error->kind == LinkError::kNoClassDefFound ? kTrapNoClassDef : kTrapError;
}

// Raises an error inside the compiler; caught by its entry points (guard).
[[noreturn]] void raise(LinkError error);
[[noreturn]] inline void formatError() { raise(linkerr::classFormatError()); }

// Runs body, turning a raised error into the returned status.
template <typename Body>
LinkStatus guard(Body body) {
  try {
    body();
  } catch (LinkError& e) {
    return std::move(e);
  }
  return std::nullopt;
}

}  // namespace vylo
