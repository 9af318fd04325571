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
  if (c == '\n' || fill_ == kPrefixLength + kLineChars) flush();
}

void ConsoleLineBuffer::flush() {
  chars_[fill_] = 0;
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

void OPL_os_fatalError(vylo::StringObject* message) {
  std::string text = message == nullptr
                         ? vylo::host::fatalErrorText(nullptr, 0)
                         : vylo::host::fatalErrorText(vylo::stringChars(message), message->count);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}
