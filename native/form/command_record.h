// Command records made from javax.microedition.lcdui.Command objects, and
// the implicit commands of List and Alert that show fixed labels.
#pragma once

#include <string>

#include "native/form/command_manager.h"

namespace vylo::form {

// The identities commandRecordOf compares with: List's SELECT_COMMAND and
// Alert's DISMISS_COMMAND (null until their classes are initialised).
struct ImplicitCommands {
  ObjectHeader* select = nullptr;
  ObjectHeader* dismiss = nullptr;
};
ImplicitCommands implicitCommands();
// Tests stand in their own objects; null goes back to the statics.
void overrideImplicitCommandsForTests(const ImplicitCommands* commands);

// The labels of the two: the language module's texts 2005 and 2006, or English.
std::u16string selectCommandLabel();
std::u16string dismissCommandLabel();
// Type and priority of List's select command (SCREEN, 0 when it is absent).
int32_t selectCommandType();
int32_t selectCommandPriority();

std::u16string javaStringText(const ObjectHeader* string);  // empty for null

}  // namespace vylo::form
