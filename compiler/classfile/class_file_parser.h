// ClassFileParser: turns one class file into a class with its C++ side.
// It fills in the descriptor's flags, the C++ side (ClassInfo: constant pool,
// field and method objects with their bytecode, handler tables and stack maps).
// Names become symbol ids and descriptors type codes or descriptor codes as
// they are read. Every defect ends parsing with "class format error in " + the
// class; nothing partial is kept.
#pragma once

#include <cstddef>
#include <cstdint>

#include "classes/link_error.h"
#include "layout/object_layout.h"

namespace vylo {

namespace ClassFileParser {
constexpr uint32_t kMagic = 0xcafebabe;
constexpr int kMinMajor = 45;
constexpr int kMaxMajor = 48;

// Parses the file into cls, a placeholder registered under the name the
// file must declare. On success the class has its ClassInfo and state 0.
LinkStatus parseClass(const uint8_t* data, size_t length, ClassDescriptor* cls);
}  // namespace ClassFileParser

// Stack map of a method, as the verifier reads it: element 0 the frame count
// n, elements 1..n the frames' code offsets, elements n+1+2i and n+2+2i the
// positions of frame i's locals and stack lists (0: empty) in the pool of
// lists that follows from 3n+1, each [length][types...]. Types: 0 top, 1 int,
// 2 float, 3 double, 4 long, 5 null, 6 uninitialized this, 7 + constant-pool
// index an object of that class, 0x20000 + offset the object of that `new`
// (both operands are 16-bit, so the ranges never meet).
namespace stackmap {
constexpr uint32_t kObject = 7;
constexpr uint32_t kUninitialized = 0x20000;
constexpr int kTagCount = 9;
}  // namespace stackmap

}  // namespace vylo
