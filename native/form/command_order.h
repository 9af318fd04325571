// The order of published commands: by the rank of their type (OK first,
// type 0 and unknown types last), then by ascending priority.
#pragma once

#include <cstdint>

#include "native/form/command_manager.h"

namespace vylo::form {

// Indexed by command type 0 to 8: OK 1, SCREEN 2, ITEM 3, CANCEL 4, BACK 5,
// STOP 6, HELP 7, EXIT 8, type 0 9.
constexpr int32_t kCommandTypeRank[9] = {9, 2, 5, 4, 1, 7, 6, 8, 3};
constexpr int32_t kLastTypeRank = 9;  // types outside 0..8

int32_t commandTypeRank(int32_t type);
// True when a goes before b.
bool commandBefore(const CommandRecord& a, const CommandRecord& b);

// Up to 16 records: insertion, keeping equal records in list order. Longer
// lists are partitioned around the median of the first, middle and last
// record until the pieces hold 16 or fewer, then finished by insertion.
constexpr size_t kInsertionSortLimit = 16;
void sortCommands(CommandList& list);

}  // namespace vylo::form
