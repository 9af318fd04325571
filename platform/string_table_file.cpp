/*
 * Keeps a map from number to text, filled line by line by one reader that serves both a file and
 * text in memory; each load or parse adds to what is there and replaces equal numbers.
 */
#include "platform/string_table_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vylo::platform {

namespace {
std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    // A backslash at the very end has nothing to escape and stays as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}
}  // namespace

bool StringTableFile::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  read(in);
  return true;
}

void StringTableFile::parse(const std::string& text) {
  std::istringstream in(text);
  read(in);
}

void StringTableFile::read(std::istream& in) {
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    char* end = nullptr;
    long number = std::strtol(line.c_str(), &end, 10);
    // Skips a line without a leading number, one with anything but a space right after it, and
    // numbers outside the range: "12" alone stores an empty text, "12x a" stores nothing.
    if (end == line.c_str() || (*end != ' ' && *end != '\0') || number < 0 || number > 0x7fffffff) continue;
    texts_[static_cast<int32_t>(number)] = unescape(*end == ' ' ? std::string(end + 1) : std::string());
  }
}

const std::string* StringTableFile::find(int32_t number) const {
  auto it = texts_.find(number);
  return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace vylo::platform
