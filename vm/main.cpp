// Process entry of the runtime.
#include <cstdio>
#include <cstring>

// Only prints the usage text: -help or --help as first argument sends it to stdout with status 0,
// otherwise it goes to stderr with 2.
int main(int argc, char** argv) {
  bool help = argc > 1 && (std::strcmp(argv[1], "-help") == 0 || std::strcmp(argv[1], "--help") == 0);
  std::fprintf(help ? stdout : stderr,
               "usage: vylo [options]\n"
               "The virtual machine does not start yet: this build holds its object model,\n"
               "class registry and symbol tables, which ./test exercises.\n");
  return help ? 0 : 2;
}
