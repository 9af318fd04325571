// The host's console as the kernel writes to it: System.out lines and fatal errors.
// Console lines of java.lang.System.out go to stdout, each starting "[JAVA]"
// (so test programs' output can be compared); fatal-error text goes to stderr.
#pragma once

#include <cstdint>
#include <string>

#include "layout/object_layout.h"

extern "C" {
// Native of com.vylo.io.ConsoleOutputStream.write: the low 8 bits as a
// character; a line goes out at a line feed (which it keeps) or after 505
// characters.
void OPL_os_consolePutChar(int32_t byte);
// Writes "OPL_os_fatalError: " and the message (Latin-1, '?' for characters
// above 255 and zero, at most 1005) to stderr. VM.fatalError then calls
// vylo::stopAfterFatalError.
void OPL_os_fatalError(vylo::StringObject* message);
}

namespace vylo::host {

class ConsoleLineBuffer {
 public:
  static constexpr int kPrefixLength = 6;  // "[JAVA]"
  static constexpr int kLineChars = 505;
  using Writer = void (*)(const std::string& utf8Line);

  explicit ConsoleLineBuffer(Writer writer);
  void put(int32_t byte);

 private:
  void flush();
  Writer writer_;
  uint16_t chars_[kPrefixLength + kLineChars + 1];
  int fill_ = kPrefixLength;
};

std::string fatalErrorText(const uint16_t* chars, int32_t count);
// OPL_os_fatalError of a message the kernel has as a C string (Latin-1):
// the kernel's fatal path may not allocate a String.
void writeFatalError(const char* message);

}  // namespace vylo::host
