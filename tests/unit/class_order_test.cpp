// The start-up order read from the class files before anything is loaded:
// a damaged file adds no constraint and never stops the reader (loading it
// reports the defect).
#include "compiler/romgen/class_order.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/unit/class_space_fixture.h"

namespace vylo {
namespace {

std::vector<std::string> orderOf(const std::vector<std::string>& names, const std::vector<uint8_t>& apple) {
  return startupOrder(names, [&](std::string_view name, std::vector<uint8_t>* bytes) {
    if (name == "fixtures.rom.Apple") *bytes = apple;
    else if (!testing::readClassFile(VYLO_TEST_CLASSES_DIR, name, bytes)) return false;
    return true;
  });
}

TEST(ClassOrder, DamagedClassFilesAddNothing) {
  std::vector<uint8_t> apple;
  ASSERT_TRUE(testing::readClassFile(VYLO_TEST_CLASSES_DIR, "fixtures.rom.Apple", &apple));
  const std::vector<std::string> names = {"fixtures.rom.Apple", "fixtures.rom.Zucchini"};
  // Whole, Apple follows its superclass.
  EXPECT_EQ(orderOf(names, apple), (std::vector<std::string>{"fixtures.rom.Zucchini", "fixtures.rom.Apple"}));
  auto expectBoth = [&](const std::vector<uint8_t>& damaged, const std::string& what) {
    std::vector<std::string> order = orderOf(names, damaged);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, names) << what;
  };
  for (size_t n = 0; n < apple.size(); n++) {
    expectBoth(std::vector<uint8_t>(apple.begin(), apple.begin() + n), "cut at " + std::to_string(n));
  }
  std::mt19937 random(7);
  for (int round = 0; round < 2000; round++) {
    std::vector<uint8_t> damaged = apple;
    for (int k = 0; k < 4; k++) damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
    expectBoth(damaged, "round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace vylo
