// The order of ROM class ids. The start-up list runs the static
// initialisers in ascending id order, so a class comes after its
// superclass, its interfaces and the classes its initialiser touches first
// (static fields, static methods, new instances), found in a first load of
// the library. A few classes must be initialised before anything else;
// they lead, in the order of kInitialisedFirst.
#pragma once

#include <string>
#include <vector>

namespace vylo {

extern const std::vector<std::string> kInitialisedFirst;

// From the classes as loaded now (any ids): the names in id order.
std::vector<std::string> startupOrder(const std::vector<std::string>& sortedNames);

}  // namespace vylo
