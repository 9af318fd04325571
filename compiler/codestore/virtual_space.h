// The virtual address space of the paged code stores. Code is placed at
// virtual addresses so that a suite's code can be written out and loaded
// elsewhere; a VirtualAddress is a type of its own so that it is never used
// where a real address is meant.
#pragma once

#include <cstdint>

namespace vylo {

struct VirtualAddress {
  uint32_t value;
};

namespace vspace {

constexpr uint32_t kPageBase = 0x40000000;  // code pages upward, large blocks downward
constexpr uint32_t kPageShift = 13;
constexpr uint32_t kPageSize = 1u << kPageShift;
constexpr uint32_t kFirstPage = kPageBase >> kPageShift;
constexpr uint32_t kStaticRefs = 0x55000000;   // reference static fields, 4-byte slots
constexpr uint32_t kStaticData = 0x55400000;   // primitive static fields
constexpr uint32_t kStaticArea = 0x55800000;   // offsets into the VM's static area
constexpr uint32_t kClassStates = 0x55c00000;  // one state byte per class
constexpr uint32_t kAreaLimit = 0x400000;

constexpr bool isArea(uint32_t value) { return value >> 24 == 0x55; }
// 0 refs, 1 data, 2 static area, 3 class states
constexpr int areaOf(uint32_t value) { return (value >> 22) & 3; }

}  // namespace vspace
}  // namespace vylo
