# Compiles the Java class library with ecj into class files of the CLDC form
# (version 45.3 with StackMap attributes), as MIDlet suites are compiled.
find_program(ECJ ecj REQUIRED)
set(VYLO_CLASSLIB_DIR "${CMAKE_SOURCE_DIR}/classlib")
# Not build/arm/classes: that is the binary folder of classes/, whose objects
# the recompile here would wipe.
set(VYLO_CLASSES_DIR "${CMAKE_BINARY_DIR}/classlib")
set(VYLO_ECJ_FLAGS -source 1.3 -target cldc1.1 -inlineJSR -encoding UTF-8 -nowarn)

file(GLOB_RECURSE VYLO_CLASSLIB_SOURCES CONFIGURE_DEPENDS "${VYLO_CLASSLIB_DIR}/*.java")
# Build settings compiled into the library: the key hashes of the roots
# whose signed suites get "tcktrusted" or "trusted" without a domain map.
# No root ships, so both are empty unless a deployment sets them.
set(VYLO_TCKTRUSTED_ROOT_HASH "" CACHE STRING "Base64 SHA-1 of the root mapped to the domain tcktrusted")
set(VYLO_TRUSTED_ROOT_HASH "" CACHE STRING "Base64 SHA-1 of the root mapped to the domain trusted")
set(generated_settings "${CMAKE_BINARY_DIR}/classlib-settings/com/vylo/security/RootDomainSettings.java")
configure_file("${VYLO_CLASSLIB_DIR}/com/vylo/security/RootDomainSettings.java.in" "${generated_settings}" @ONLY)
list(APPEND VYLO_CLASSLIB_SOURCES "${generated_settings}")
set(VYLO_CLASSLIB_STAMP "${CMAKE_BINARY_DIR}/classlib.stamp")
if(VYLO_CLASSLIB_SOURCES)
  set(list_file "${CMAKE_BINARY_DIR}/classlib.sources")
  string(REPLACE ";" "\n" lines "${VYLO_CLASSLIB_SOURCES}")
  file(WRITE "${list_file}" "${lines}\n")
  add_custom_command(OUTPUT "${VYLO_CLASSLIB_STAMP}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${VYLO_CLASSES_DIR}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${VYLO_CLASSES_DIR}"
    COMMAND ${ECJ} ${VYLO_ECJ_FLAGS} -bootclasspath "${VYLO_CLASSES_DIR}" -d "${VYLO_CLASSES_DIR}" "@${list_file}"
    COMMAND ${CMAKE_COMMAND} -E touch "${VYLO_CLASSLIB_STAMP}"
    DEPENDS ${VYLO_CLASSLIB_SOURCES}
    COMMENT "ecj: compiling the class library")
else()
  add_custom_command(OUTPUT "${VYLO_CLASSLIB_STAMP}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${VYLO_CLASSES_DIR}"
    COMMAND ${CMAKE_COMMAND} -E touch "${VYLO_CLASSLIB_STAMP}")
endif()
add_custom_target(classlib ALL DEPENDS "${VYLO_CLASSLIB_STAMP}")
