# vylo_add_suite(NAME FOLDER OUT): packs a MIDlet suite at build time into
# OUT/NAME.jar by ecj and the host's jar, and OUT/NAME.jad from
# FOLDER/NAME.jad.in with @JAR_SIZE@ replaced by the archive's measured
# length. FOLDER holds src/*.java, MANIFEST.MF, and optionally res/ (files
# deflated into the archive), stored/ (files stored), BIG (a 1.2 MiB
# resource big.bin that deflates to little) and NOISE (a size in KB: a
# resource noise.bin that stays large). The suite is built with everything
# else, as target suite-NAME.
find_program(VYLO_HOST_JAR jar REQUIRED)
set(VYLO_PACK_SUITE "${CMAKE_SOURCE_DIR}/tests/suites/pack_suite_with_noise.cmake")
function(vylo_add_suite name folder out)
  get_filename_component(folder_name "${folder}" NAME)
  if(NOT folder_name STREQUAL name)
    message(FATAL_ERROR "vylo_add_suite: the folder of ${name} must be named ${name}")
  endif()
  file(GLOB_RECURSE suite_files CONFIGURE_DEPENDS "${folder}/*")
  string(REPLACE ";" " " ecj_flags "${VYLO_ECJ_FLAGS}")
  set(stage "${CMAKE_CURRENT_BINARY_DIR}/stage/${name}")
  add_custom_command(OUTPUT "${out}/${name}.jar" "${out}/${name}.jad"
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DOUT=${out} -DSTAGE=${stage} -DECJ=${ECJ} "-DECJ_FLAGS=${ecj_flags}"
            -DCLASSES=${VYLO_CLASSES_DIR} -DJAR=${VYLO_HOST_JAR} -P "${VYLO_PACK_SUITE}"
    DEPENDS ${suite_files} "${VYLO_PACK_SUITE}" "${CMAKE_SOURCE_DIR}/tests/java-programs/pack_suite.cmake"
            "${VYLO_CLASSLIB_STAMP}"
    COMMENT "ecj, jar: packing the suite ${name}"
    VERBATIM)
  add_custom_target(suite-${name} ALL DEPENDS "${out}/${name}.jar" "${out}/${name}.jad")
endfunction()

# vylo_add_generated_suite(NAME FOLDER OUT): vylo_add_suite over a copy of
# FOLDER made at configure time, each src/*.java.in in it a src/*.java whose
# @VAR@ stand for the CMake variables VAR: long generated classes written once.
function(vylo_add_generated_suite name folder out)
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/generated/${name}")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/*")
  foreach(file ${files})
    if(file MATCHES "^src/.*\\.java\\.in$")
      string(REGEX REPLACE "\\.in$" "" source "${file}")
      configure_file("${folder}/${file}" "${copy}/${source}" @ONLY)
    else()
      configure_file("${folder}/${file}" "${copy}/${file}" COPYONLY)
    endif()
  endforeach()
  vylo_add_suite(${name} "${copy}" "${out}")
endfunction()
