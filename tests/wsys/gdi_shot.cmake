# The GDI pattern written as a headless shot, checked by ImageMagick.
add_executable(wsys-pattern-shot wsys/pattern_shot.cpp unit/wsys_gdi_pattern.cpp)
target_link_libraries(wsys-pattern-shot PRIVATE vylo_platform vylo_zlib)
string(REPLACE ";" " " wsys_qemu "${CMAKE_CROSSCOMPILING_EMULATOR}")
add_test(NAME wsys-pattern-shot-read-by-imagemagick
  COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/wsys/check_pattern_shot.sh" "${wsys_qemu}"
          $<TARGET_FILE:wsys-pattern-shot> "${CMAKE_CURRENT_SOURCE_DIR}/fixtures/wsys"
          "${CMAKE_CURRENT_BINARY_DIR}/wsys-shots")
set_tests_properties(wsys-pattern-shot-read-by-imagemagick PROPERTIES SKIP_RETURN_CODE 77)
