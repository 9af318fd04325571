// VYLO_FORM_TRACE=file: each protocol message the form window takes and each
// upcall it posts, decoded, one line each, appended to the file. Tests read
// it back; without the variable nothing is written.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wsys/win_types.h"

namespace vylo::form {

bool formTraceOn();
// "msg 0x8067 setCurrent w=3 l=5", with the block decoded where there is one.
void traceMessage(wsys::UINT msg, wsys::WPARAM wParam, wsys::LPARAM lParam);
// "upcall 18 paint 3".
void traceUpcall(int32_t subCode, const char* name, const std::string& args);
void traceLine(const std::string& line);

// A Java String as the trace shows it: "text", or null.
std::string traceString(const void* string);
// Characters as the trace shows them.
std::string traceChars(const char16_t* chars, size_t count);

}  // namespace vylo::form
