// Paints the GDI test pattern on the screen and writes it as a PNG:
//   wsys-pattern-shot out.png
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/wsys/png_writer.h"
#include "tests/unit/wsys_gdi_pattern.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wsys-pattern-shot out.png\n");
    return 2;
  }
  vylo::wsys::testing::paintGdiPattern();
  if (!vylo::wsys::wsys_saveScreenPNG(argv[1])) {
    std::fprintf(stderr, "wsys-pattern-shot: cannot write %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  return 0;
}
