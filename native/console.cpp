#include "native/console.h"

#include <cstdint>
#include <cstdio>

namespace vylo {

Console::Sink Console::sink_ = &Console::toStdout;

void Console::toStdout(int byte) {
  std::putchar(byte);
  if (byte == '\n') std::fflush(stdout);
}

}  // namespace vylo

// com.vylo.io.ConsoleOutputStream.putChar
extern "C" void OPL_os_consolePutChar(int32_t byte) { vylo::Console::put(byte & 0xff); }
