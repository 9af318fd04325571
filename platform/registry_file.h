// The registry: a text file of keys and their values under the home
// directory. A key is a line "[HKEY_LOCAL_MACHINE\path]"; the values below
// it are lines "name=text" (string) or "name=hex:0a1b..." (binary). Lines
// starting with "#" and blank lines are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vylo::platform {

class RegistryFile {
 public:
  enum class Open { kExisted, kCreated, kFailed };
  struct Value {
    std::string name;
    bool binary;
    std::string data;  // text, or the decoded bytes
  };

  explicit RegistryFile(std::string path) : path_(std::move(path)) {}

  // The registry file in the home directory.
  static std::string defaultPath();

  // Reads the file; appends "[key]" to it when the key is missing and create is set.
  Open openKey(const std::string& key, bool create);
  // The values of an opened key, in file order.
  const std::vector<Value>& values() const { return values_; }
  const Value* find(const std::string& name) const;

 private:
  std::string path_;
  std::vector<Value> values_;
};

}  // namespace vylo::platform
