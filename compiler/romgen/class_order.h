// The order of ROM class ids: a class after everything its initialiser needs.
// The start-up list runs the static initialisers in ascending id order, so a
// class comes after its superclass, its interfaces and the classes its
// initialiser touches first (static fields, static methods, new instances),
// read from the class files themselves before anything is loaded: ids are given
// as classes are defined, so the order must be known first. A few classes must
// be initialised before anything else; they lead, in the order of
// kInitialisedFirst.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vylo {

extern const std::vector<std::string> kInitialisedFirst;

// The bytes of a class file by dotted name; false when there is none.
using ClassFileBytes = std::function<bool(std::string_view name, std::vector<uint8_t>* bytes)>;

// The names (sorted, dotted) in id order. A class file that cannot be read
// adds no constraint: loading it reports the defect.
std::vector<std::string> startupOrder(const std::vector<std::string>& sortedNames, const ClassFileBytes& read);

}  // namespace vylo
