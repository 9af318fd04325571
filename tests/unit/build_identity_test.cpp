// The build word of saved code images: the hash of the executable's own GNU
// build id, as the file on disk carries it, and what the kernel's root table
// copy names after a start.
#include "vm/build_identity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "vm/host_text.h"
#include "layout/object_layout.h"
#include "vm/vm_roots.h"

namespace vylo {
namespace {

// The build id note found in the executable's bytes: name size 4, a 20-byte
// id, type 3, "GNU".
std::vector<uint8_t> buildIdInFile() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const uint8_t header[16] = {4, 0, 0, 0, 20, 0, 0, 0, 3, 0, 0, 0, 'G', 'N', 'U', 0};
  for (size_t at = 0; at + 36 <= bytes.size(); at += 4) {
    if (std::memcmp(bytes.data() + at, header, 16) == 0) {
      return std::vector<uint8_t>(bytes.begin() + static_cast<long>(at + 16), bytes.begin() + static_cast<long>(at + 36));
    }
  }
  return {};
}

TEST(BuildIdentity, IsTheHashOfTheExecutablesBuildId) {
  std::vector<uint8_t> id = buildIdInFile();
  ASSERT_EQ(id.size(), 20u);
  EXPECT_EQ(buildIdentityWord(), Vylo_crc32(0, id.data(), 20));
  EXPECT_NE(buildIdentityWord(), root::kRomImageDisplacement);
  VmRoots::install();
  EXPECT_EQ(VmRoots::slot(root::kImageDisplacement), buildIdentityWord());
}

}  // namespace
}  // namespace vylo
