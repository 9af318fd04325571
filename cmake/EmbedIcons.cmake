# Writes OUTPUT, a C++ source defining vylo::ams::kBuiltInIcons: every PNG of
# the directory ICONS by file name, and kBuiltInIconCount. Run with cmake -P
# at build time.
file(GLOB icons "${ICONS}/*.png")
list(SORT icons)
set(arrays "")
set(table "")
set(n 0)
foreach(icon ${icons})
  get_filename_component(name "${icon}" NAME)
  file(READ "${icon}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char icon${n}[] = {${bytes}};\n")
  string(APPEND table "    {\"${name}\", icon${n}, ${size}},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Generated from the PNGs of ${ICONS} at build time.
#include \"native/ams/built_in_icons.h\"

namespace vylo::ams {
namespace {
${arrays}}  // namespace

extern const BuiltInIcon kBuiltInIcons[] = {
${table}};
extern const int32_t kBuiltInIconCount = ${n};
}  // namespace vylo::ams
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
