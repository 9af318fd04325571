#include "classes/link_error.h"

#include "classes/class_model.h"
#include "classes/class_space.h"

namespace vylo {

LinkContext::State& LinkContext::state() { return ClassModel::current().linkContext; }

void LinkContext::set(std::string_view className, SymbolId methodId) {
  State& s = state();
  s.className.assign(className);
  s.methodId = methodId;
}

std::string LinkContext::use() {
  const State& s = state();
  if (s.className.empty()) return {};
  std::string text = " (used in " + s.className;
  if (s.methodId != 0) {
    text += ".";
    text += ClassSpace::methodNameOf(s.methodId);
  }
  return text + ")";
}

LinkContextScope::LinkContextScope(std::string_view className, SymbolId methodId)
    : savedClass_(LinkContext::className()), savedMethod_(LinkContext::methodId()) {
  LinkContext::set(className, methodId);
}

LinkContextScope::LinkContextScope(SymbolId methodId) : savedMethod_(LinkContext::methodId()), classKept_(true) {
  LinkContext::setMethod(methodId);
}

LinkContextScope::~LinkContextScope() {
  if (classKept_) LinkContext::setMethod(savedMethod_);
  else LinkContext::set(savedClass_, savedMethod_);
}

void raise(LinkError error) { throw error; }

namespace linkerr {
namespace {
LinkError error(std::string text) { return {LinkError::kError, std::move(text)}; }

std::string member(std::string_view cls, std::string_view name) {
  std::string text(cls);
  return text.append(".").append(name);
}
}  // namespace

LinkError classNotFound(std::string_view name) {
  return {LinkError::kNoClassDefFound, "class not found: " + std::string(name) + LinkContext::use()};
}
LinkError fieldNotFound(std::string_view cls, std::string_view field) {
  return error("field not found: " + member(cls, field) + LinkContext::use());
}
LinkError methodNotFound(std::string_view cls, std::string_view method, std::string_view signature) {
  return error("method not found: " + member(cls, method) + std::string(signature) + LinkContext::use());
}
LinkError abstractMethodCalled(std::string_view cls, std::string_view method, std::string_view signature) {
  return error("abstract method called: " + member(cls, method) + std::string(signature) +
               LinkContext::use());
}
LinkError incompatibleClassChange(std::string_view name) {
  return error("incompatible class change in " + std::string(name) + LinkContext::use());
}
LinkError classFormatError() { return error("class format error in " + LinkContext::className()); }
LinkError circularSuperclass(std::string_view name) {
  return error("circular super class: " + std::string(name));
}
LinkError verifyError(int code) {
  return {LinkError::kNoClassDefFound,
          "verify error " + std::to_string(code) + " in " + LinkContext::className()};
}
LinkError outOfMemory() { return {LinkError::kOutOfMemory, {}}; }
LinkError classTooLarge(std::string_view what) {
  return error("class too large: " + std::string(what) + " in " + LinkContext::className());
}
}  // namespace linkerr

}  // namespace vylo
