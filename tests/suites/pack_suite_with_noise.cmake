# Packs one suite folder as tests/java-programs/pack_suite.cmake does (same
# variables); a folder holding NOISE (a size in KB) also gets noise.bin,
# that many pseudo-random letters and digits, the same every build: an
# archive that stays large once deflated. The descriptor then gets the
# archive's final length.
include("${CMAKE_CURRENT_LIST_DIR}/../java-programs/pack_suite.cmake")
if(EXISTS "${FOLDER}/NOISE")
  file(READ "${FOLDER}/NOISE" kilobytes)
  string(STRIP "${kilobytes}" kilobytes)
  math(EXPR length "${kilobytes} * 1024")
  string(RANDOM LENGTH ${length} RANDOM_SEED 47 noise)
  file(WRITE "${STAGE}/noise/noise.bin" "${noise}")
  execute_process(COMMAND ${JAR} uf "${jar}" -C "${STAGE}/noise" noise.bin RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "jar failed for ${name}")
  endif()
  if(EXISTS "${FOLDER}/${name}.jad.in")
    file(SIZE "${jar}" JAR_SIZE)
    configure_file("${FOLDER}/${name}.jad.in" "${OUT}/${name}.jad" @ONLY)
  endif()
endif()
