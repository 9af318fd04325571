#include "vm/build_identity.h"

#include <link.h>

#include <cstring>

#include "vm/host_text.h"
#include "layout/object_layout.h"

namespace vylo {

namespace {

constexpr uint32_t kGnuBuildId = 3;  // NT_GNU_BUILD_ID

struct Found {
  uint32_t word = 0;
};

uint32_t alignUp4(uint32_t n) { return (n + 3) & ~3u; }

int visit(struct dl_phdr_info* info, size_t, void* data) {
  auto* found = static_cast<Found*>(data);
  for (int i = 0; i < info->dlpi_phnum && found->word == 0; i++) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    auto* p = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
    const uint8_t* end = p + ph.p_memsz;
    while (end - p >= 12) {
      uint32_t nameSize, descSize, type;
      std::memcpy(&nameSize, p, 4);
      std::memcpy(&descSize, p + 4, 4);
      std::memcpy(&type, p + 8, 4);
      const uint8_t* name = p + 12;
      const uint8_t* desc = name + alignUp4(nameSize);
      if (alignUp4(nameSize) > static_cast<uint32_t>(end - name) ||
          alignUp4(descSize) > static_cast<uint32_t>(end - desc)) {
        break;
      }
      if (type == kGnuBuildId && nameSize == 4 && std::memcmp(name, "GNU", 4) == 0 && descSize > 0) {
        found->word = Vylo_crc32(0, desc, descSize);
        break;
      }
      p = desc + alignUp4(descSize);
    }
  }
  return found->word != 0;
}

}  // namespace

uint32_t buildIdentityWord() {
  static uint32_t word = [] {
    Found found;
    dl_iterate_phdr(visit, &found);
    return found.word != 0 ? found.word : root::kRomImageDisplacement;
  }();
  return word;
}

}  // namespace vylo
