// Writes the generated header the C++ kernel reads ROM classes by.
// It holds, for each class it names, the class id, instance size, field offsets
// (instance fields from the object, static fields from the static area) and
// virtual slots; and the global labels of the image's tables.
#pragma once

#include <ostream>

#include "compiler/romgen/rom_library.h"

namespace vylo {

void writeRomLayoutHeader(RomLibrary& library, std::ostream& out);

// The image's global symbols of those static fields (vylo_static_<Class>_<field>),
// written after the static area's label in the image's assembly.
void writeStaticSymbols(RomLibrary& library, std::ostream& out);

}  // namespace vylo
