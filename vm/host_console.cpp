/*
 * Turns console characters and fatal messages into host output. Characters gather in one line
 * buffer until a line feed or a full line sends them to stdout as UTF-8; fatal texts, from a Java
 * string or a C string, pass through fatalErrorText to stderr. Both streams are flushed after each
 * write, so nothing waits in a buffer if the VM stops.
 */
#include "vm/host_console.h"

#include <cstdio>

#include "vm/host_text.h"

namespace vylo::host {

ConsoleLineBuffer::ConsoleLineBuffer(Writer writer) : writer_(writer) {
  const char* prefix = "[JAVA]";
  for (int i = 0; i < kPrefixLength; i++) chars_[i] = static_cast<uint8_t>(prefix[i]);
}

void ConsoleLineBuffer::put(int32_t byte) {
  uint16_t c = static_cast<uint8_t>(byte);
  chars_[fill_++] = c;
  // A full line is 6 + 505 = 511 characters, which leaves the last of the 512 elements for the
  // zero that flush writes.
  if (c == '\n' || fill_ == kPrefixLength + kLineChars) flush();
}

void ConsoleLineBuffer::flush() {
  chars_[fill_] = 0;
  // The first call only measures, terminator included; the second fills the string, and pop_back
  // removes the terminator.
  std::string line(static_cast<size_t>(Vylo_utf16ToUtf8(chars_, fill_, nullptr, 0)), '\0');
  Vylo_utf16ToUtf8(chars_, fill_, line.data(), static_cast<int32_t>(line.size()));
  line.pop_back();
  writer_(line);
  fill_ = kPrefixLength;
}

std::string fatalErrorText(const uint16_t* chars, int32_t count) {
  constexpr int32_t kMaxChars = 1005;
  char latin1[kMaxChars + 1];
  Vylo_utf16ToLatin1(chars, count < kMaxChars ? count : kMaxChars, latin1, sizeof latin1);
  return std::string("OPL_os_fatalError: ") + latin1;
}

}  // namespace vylo::host

namespace {
void writeStdout(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}
vylo::host::ConsoleLineBuffer console(writeStdout);
}  // namespace

void OPL_os_consolePutChar(int32_t byte) { console.put(byte); }

namespace {
void writeFatalErrorText(const uint16_t* chars, int32_t count) {
  std::string text = vylo::host::fatalErrorText(chars, count);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}
}  // namespace

void OPL_os_fatalError(vylo::StringObject* message) {
  if (message == nullptr) {
    writeFatalErrorText(nullptr, 0);
  } else {
    writeFatalErrorText(vylo::stringChars(message), message->count);
  }
}

void vylo::host::writeFatalError(const char* message) {
  uint16_t chars[1005];
  int32_t count = 0;
  for (; message != nullptr && message[count] != '\0' && count < 1005; count++) {
    // Widened as unsigned, so byte 0xE9 becomes 0x00E9 and not 0xFFE9.
    chars[count] = static_cast<uint8_t>(message[count]);
  }
  writeFatalErrorText(chars, count);
}
