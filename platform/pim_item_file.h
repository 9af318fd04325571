// The text of one stored contact, event or task: UTF-8 lines "Name=value",
// one per property, each ended by "\n". Names are letters and digits; in
// values "\" is written "\\", a line feed "\n" and a carriage return "\r",
// so every value stays on its line. Dates are decimal UTC milliseconds; a
// property that is not set has no line.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vylo::platform {

class PimProperties {
 public:
  // The value of a property, or "" when it has no line.
  const std::string& get(const std::string& name) const;
  bool has(const std::string& name) const;
  // An empty value removes the line.
  void set(const std::string& name, const std::string& value);

  // Dates and numbers: 0 and false when missing or not a number.
  int64_t getNumber(const std::string& name) const;
  bool hasNumber(const std::string& name) const;
  void setNumber(const std::string& name, int64_t value);
  void clear(const std::string& name) { set(name, ""); }

  const std::vector<std::pair<std::string, std::string>>& lines() const { return lines_; }
  bool operator==(const PimProperties& other) const { return lines_ == other.lines_; }

  std::string encode() const;
  // False for text that is not a whole item file: a line without "=", a
  // name that is not letters and digits, a bad escape, a missing last "\n".
  bool decode(const std::string& text);

 private:
  std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace vylo::platform
