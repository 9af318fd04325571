// The program's own English texts: compiled in byte for byte from
// host/english_texts.txt, well formed, and the language module when the
// home holds none.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/host_locale.h"
#include "platform/string_table_file.h"
#include "tests/unit/host_home.h"
#include "tests/unit/kernel_fixture.h"
#include "layout/object_layout.h"

namespace vylo::host {
namespace {

// Binary mode keeps line ends and UTF-8 bytes as they are on disk, which the byte comparison
// needs. A file that cannot be opened only records a failure; the text is then empty.
std::string sourceFile() {
  std::ifstream in(VYLO_ENGLISH_TEXTS, std::ios::binary);
  EXPECT_TRUE(in.good());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An ASCII string's text.
std::string asciiText(const StringObject* s) {
  std::string out;
  // The null test sits in the loop condition, so a null String gives empty text instead of a
  // crash.
  for (int32_t i = 0; s != nullptr && i < s->count; i++) out.push_back(static_cast<char>(stringChars(s)[i]));
  return out;
}

// The numbers of the file's texts, in file order.
std::vector<int32_t> textNumbers(const std::string& file) {
  std::vector<int32_t> numbers;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    EXPECT_NE(space, std::string::npos) << "no text: " << line;
    numbers.push_back(static_cast<int32_t>(std::stol(line.substr(0, space))));
  }
  return numbers;
}

TEST(EnglishTexts, CompiledInAsTheFileHoldsThem) {
  EXPECT_EQ(englishTexts(), sourceFile());
  // The byte just past the counted size is a zero, so the size does not include the terminator.
  EXPECT_EQ(kEnglishTexts[kEnglishTextsSize], 0);
}

TEST(EnglishTexts, EveryLineIsATextOfAnAcceptedGroupInAscendingOrder) {
  const std::string file = sourceFile();
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The index of the first non-digit: 4 for "2001 Tab". Zero means no number and npos no text;
    // both are ruled out before line[digits] is read.
    size_t digits = line.find_first_not_of("0123456789");
    EXPECT_TRUE(digits > 0 && digits != std::string::npos && line[digits] == ' ') << line;
  }
  int32_t previous = 0;
  for (int32_t number : textNumbers(file)) {
    int32_t group = number / 1000;
    EXPECT_TRUE(group == 2 || group == 3 || group == 4 || group == 6 || group == 7) << number;
    // Strictly greater, so a repeated number fails as well as one out of order.
    EXPECT_GT(number, previous);
    previous = number;
  }
}

TEST(EnglishTexts, InMemoryTablesReadAsFilesDo) {
  platform::StringTableFile table;
  // Covers a backslash and "t" turning into a tab, a line ended by "\r\n", and an empty text for
  // 4002 that a later line replaces.
  table.parse("# comment\n2001 Tab\\there\r\n4002 \n4002 later wins\n7003 Caf\xc3\xa9\n");
  ASSERT_NE(table.find(2001), nullptr);
  EXPECT_EQ(*table.find(2001), "Tab\there");
  EXPECT_EQ(*table.find(4002), "later wins");
  EXPECT_EQ(*table.find(7003), "Caf\xc3\xa9");
  EXPECT_EQ(table.find(3001), nullptr);
}

class LanguageModuleFallback : public testing::KernelTest {};

TEST_F(LanguageModuleFallback, WithoutAModuleFileTheProgramsTextsServe) {
  testing::ScratchHome home;
  forgetLanguageModuleForTests();
  const platform::StringTableFile* module = OPL_res_loadLanguageModule();
  platform::StringTableFile expected;
  expected.parse(sourceFile());
  for (int32_t number : textNumbers(sourceFile())) {
    ASSERT_NE(module->find(number), nullptr) << number;
    EXPECT_EQ(*module->find(number), *expected.find(number));
  }
  // Group 4 and number 999 make 4999, which the program's texts lack: the result is a placeholder,
  // not null.
  StringObject* missing = OPL_res_loadString(0, 4, 999);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(asciiText(missing), "<unknown>");

  // A module file in the home takes the place of the program's texts.
  std::ofstream(home.path() + "/vylo.exe.0409.mui") << "4999 From the module\n";
  // A loaded module is kept until it is forgotten, so the file just written is seen only after
  // this call.
  forgetLanguageModuleForTests();
  EXPECT_EQ(asciiText(OPL_res_loadString(0, 4, 999)), "From the module");
  // Keeps the scratch home's module from serving later tests.
  forgetLanguageModuleForTests();
}

}  // namespace
}  // namespace vylo::host
