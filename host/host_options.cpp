/*
 * Turns the host's own command-line options into stored properties, a heap setting and an
 * orientation call, and returns the arguments it does not know. One pass takes each option
 * together with its value, so of two settings of one property the later is seen. Sizes go through
 * a strict parser that leaves its output untouched on failure.
 */
#include "host/host_options.h"

#include <algorithm>

#include "host/host_device.h"
#include "host/host_properties.h"

namespace vylo::host {

// "2M" gives 2097152; "2MB", "-5", "K" and "2048M" (2147483648, one over the limit) are refused.
bool parseSize(const std::string& text, int32_t& bytes) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    // Checked at each digit, so 64 bits cannot overflow however long the text is.
    if (value > INT32_MAX) return false;
  }
  if (i == digits || negative || value == 0) return false;
  int64_t unit = 1;
  if (i < text.size()) {
    char suffix = text[i++];
    unit = suffix == 'K' || suffix == 'k' ? 1024 : suffix == 'M' || suffix == 'm' ? 1048576 : 0;
  }
  if (unit == 0 || i != text.size() || value * unit > INT32_MAX) return false;
  bytes = static_cast<int32_t>(value * unit);
  return true;
}

std::vector<std::string> OPL_os_parseArguments(const std::vector<std::string>& args, int32_t& heapSizeSetting) {
  // The default; a later "-tck" URL or "-D" for this key hides it.
  OPL_os_setProperty("com.vylo.ams.Main.manager", "com.vylo.ams.Manager");
  std::vector<std::string> kept;
  for (size_t i = 1; i < args.size(); i++) {
    const std::string& arg = args[i];
    bool hasValue = i + 1 < args.size();
    if (arg == "-tck" || arg == "-autotest" || arg == "-tck1") {
      if (hasValue) {
        OPL_os_setProperty("TCKRunnerMIDP.URL", args[++i].c_str());
        OPL_os_setProperty("com.vylo.ams.Main.manager", "com.vylo.ams.TCKRunner");
      }
      if (arg == "-tck1") OPL_os_setProperty("TCKRunnerMIDP.single", "1");
    } else if (arg.compare(0, 2, "-D") == 0) {
      size_t equals = arg.find('=', 2);
      // "-Da=b" has its '=' at index 3. "-D=b" and "-Da=" set nothing, and are not kept either.
      if (equals != std::string::npos && equals > 2 && equals + 1 < arg.size()) {
        OPL_os_setProperty(arg.substr(2, equals - 2).c_str(), arg.substr(equals + 1).c_str());
      }
    } else if (arg == "-heapsize") {
      int32_t bytes;
      // The value is consumed even when malformed; "64K" is 65536 and is raised to 307200.
      if (hasValue && parseSize(args[++i], bytes)) {
        heapSizeSetting = std::clamp(bytes, kMinHeapSetting, kMaxHeapSetting);
      }
    } else if (arg == "-help") {
      // taken, nothing to do
    } else if (arg == "-orientation") {
      if (hasValue) {
        const std::string& degrees = args[++i];
        // Other values are ignored: only the four right angles exist.
        for (int32_t d : {0, 90, 180, 270}) {
          if (degrees == std::to_string(d)) wince_setOrientation(d);
        }
      }
    } else {
      kept.push_back(arg);
    }
  }
  return kept;
}

}  // namespace vylo::host
