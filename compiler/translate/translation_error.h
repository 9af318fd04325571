// translationError: the error that makes one method a trap, worded with what
// failed and the class and method being translated (the linking context).
#pragma once

#include <string>
#include <string_view>

#include "classes/class_space.h"
#include "classes/link_error.h"

namespace vylo {

inline LinkError translationFailure(std::string_view what) {
  std::string text(what);
  if (!LinkContext::className().empty()) {
    text += " in " + LinkContext::className();
    if (LinkContext::methodId() != 0) text += "." + ClassSpace::methodNameOf(LinkContext::methodId());
  }
  return LinkError{LinkError::kError, text};
}

[[noreturn]] inline void translationError(std::string_view what) { raise(translationFailure(what)); }

}  // namespace vylo
