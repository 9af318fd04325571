// A language string table: a UTF-8 text file of lines "<number> <text>",
// where the number is group * 1000 + id. In the text "\n", "\t" and "\\"
// stand for a line feed, a tab and a backslash. Lines starting with "#"
// are comments; a later line of the same number wins.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>

namespace vylo::platform {

class StringTableFile {
 public:
  // False when the file cannot be read.
  bool load(const std::string& path);
  // Reads the lines of a table held in memory (the program's own texts).
  void parse(const std::string& text);
  // The text (UTF-8) of the number, or null.
  const std::string* find(int32_t number) const;

 private:
  void read(std::istream& in);
  std::map<int32_t, std::string> texts_;
};

}  // namespace vylo::platform
