// The sender filter of a registration: "*" matches any run of characters
// (empty too), "?" any one character, every other character itself; the
// whole text must be matched. Used for the socket peer's dotted address
// and for an SMS sender.
#pragma once

#include <string>

namespace vylo::ams {

bool filterMatches(const std::string& filter, const std::string& text);

// The IPv4 address (host order) as "%d.%d.%d.%d", most significant byte first.
std::string dottedAddress(uint32_t address);

}  // namespace vylo::ams
