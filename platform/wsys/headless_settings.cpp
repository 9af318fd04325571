/*
 * Builds the display settings from environment variables looked up by name, starting from the
 * struct's defaults. Each variable is checked on its own, so a bad one keeps its default and adds
 * a message while the others still take effect.
 */
#include "platform/wsys/headless_settings.h"

#include <cerrno>
#include <cstdlib>

namespace vylo::wsys {

namespace {

constexpr int32_t kMaxSide = 4096;

bool parseNumber(const std::string& text, int32_t low, int32_t high, int32_t* value) {
  // strtol would skip a leading space and accept a sign, so these are refused first.
  if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // *end catches trailing text such as "8px", and errno a number too large for long.
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

// Several complaints share one string, separated by "; ".
void note(std::string* error, const std::string& text) {
  if (error == nullptr) return;
  if (!error->empty()) *error += "; ";
  *error += text;
}

}  // namespace

DisplaySettings displaySettingsFromEnvironment(std::string* error,
                                               const std::function<const char*(const char*)>& lookup) {
  auto get = [&](const char* name) -> const char* { return lookup ? lookup(name) : std::getenv(name); };
  DisplaySettings s;
  if (error != nullptr) error->clear();
  if (const char* screen = get("VYLO_SCREEN")) {
    const std::string text(screen);
    const size_t x = text.find('x');
    int32_t w = 0;
    int32_t h = 0;
    // Both sides go into locals first, so "480x9999" leaves width as well as height at the
    // default. "480x640x2" fails too, as the second part is "640x2".
    if (x != std::string::npos && parseNumber(text.substr(0, x), 1, kMaxSide, &w) &&
        parseNumber(text.substr(x + 1), 1, kMaxSide, &h)) {
      s.width = w;
      s.height = h;
    } else {
      note(error, "VYLO_SCREEN: expected WIDTHxHEIGHT (sides 1.." + std::to_string(kMaxSide) + "), got \"" + text + "\"");
    }
  }
  if (const char* scale = get("VYLO_SCALE")) {
    if (!parseNumber(scale, 1, 8, &s.scale)) note(error, std::string("VYLO_SCALE: expected 1..8, got \"") + scale + "\"");
  }
  if (const char* headless = get("VYLO_HEADLESS")) {
    const std::string text(headless);
    // An empty value counts as 0, not as an error.
    if (text == "1" || text == "0" || text.empty()) {
      s.headless = text == "1";
    } else {
      note(error, "VYLO_HEADLESS: expected 1 or 0, got \"" + text + "\"");
    }
  }
  if (const char* script = get("VYLO_INPUT_SCRIPT")) s.inputScript = script;
  if (const char* timeout = get("VYLO_IDLE_TIMEOUT_MS")) {
    if (!parseNumber(timeout, 1, 3600 * 1000, &s.idleTimeoutMs)) {
      note(error, std::string("VYLO_IDLE_TIMEOUT_MS: expected milliseconds, got \"") + timeout + "\"");
    }
  }
  return s;
}

// An empty DISPLAY counts the same as none.
bool useHeadless(const DisplaySettings& settings, const char* display) {
  return settings.headless || display == nullptr || *display == '\0';
}

}  // namespace vylo::wsys
