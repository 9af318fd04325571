# Runs one Java test program on vylo-test in a fresh runtime home and
# compares its console output with the expected text. A run must end with
# status STATUS (0 unless given): never a restart reason (1, 2, 5) or a
# fatal error.
string(RANDOM LENGTH 8 suffix)
# Under TMPDIR when set (ctest points it at memory): a synced write costs no
# disk flush there.
set(home_parent "${CMAKE_CURRENT_BINARY_DIR}")
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(home_parent "$ENV{TMPDIR}")
endif()
set(home "${home_parent}/home-${PROGRAM}-${suffix}")
# VYLO_TEST_HOME, when set, is the home instead: that of a driver that feeds
# and reads it while the program runs, and removes it afterwards.
if(DEFINED ENV{VYLO_TEST_HOME})
  set(home "$ENV{VYLO_TEST_HOME}")
else()
  file(REMOVE_RECURSE "${home}")
endif()
file(MAKE_DIRECTORY "${home}")
set(ENV{VYLO_HOME} "${home}")
# P.home, when present, is a folder whose files start out in the home.
get_filename_component(directory "${EXPECTED}" DIRECTORY)
if(IS_DIRECTORY "${directory}/${PROGRAM}.home")
  file(COPY "${directory}/${PROGRAM}.home/" DESTINATION "${home}")
endif()
# SUITES/P, when present, holds the compiled classes P defines while it runs.
if(DEFINED SUITES AND IS_DIRECTORY "${SUITES}/${PROGRAM}")
  file(COPY "${SUITES}/${PROGRAM}/" DESTINATION "${home}/files/suite")
endif()
# The build tree's P.home, when present, holds files made at build time.
if(IS_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${PROGRAM}.home")
  file(COPY "${CMAKE_CURRENT_BINARY_DIR}/${PROGRAM}.home/" DESTINATION "${home}")
endif()
# VYLO_TEST_REGISTRY, when set, is registry text a test's runner adds: values
# only known at run time, such as a server's port.
if(DEFINED ENV{VYLO_TEST_REGISTRY})
  file(APPEND "${home}/registry" "$ENV{VYLO_TEST_REGISTRY}")
endif()
# JAR, when given, is the program packed as a suite: it goes into the file
# root and the run compiles it before starting the program.
set(suite_argument "")
if(DEFINED JAR)
  get_filename_component(jar_name "${JAR}" NAME)
  file(COPY "${JAR}" DESTINATION "${home}/files")
  set(suite_argument "-Dcom.vylo.ams.Main.suite=/${jar_name}")
endif()
# GC_STRESS=N: the heap's stress mode, a collection before every N-th
# allocation; GC_STRESS_START=program: from the program's start on.
# GC_STRESS_DENSE=N: the interval when VYLO_GC_STRESS_DENSE is set in the
# environment (the heap stress campaign).
if(DEFINED GC_STRESS_DENSE AND NOT "$ENV{VYLO_GC_STRESS_DENSE}" STREQUAL "")
  set(GC_STRESS "${GC_STRESS_DENSE}")
endif()
if(DEFINED GC_STRESS)
  set(ENV{VYLO_GC_STRESS} "${GC_STRESS}")
endif()
if(DEFINED GC_STRESS_START)
  set(ENV{VYLO_GC_STRESS_START} "${GC_STRESS_START}")
endif()
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
# P.args, when present, holds further command-line arguments of the run.
set(arguments "")
if(EXISTS "${directory}/${PROGRAM}.args")
  file(READ "${directory}/${PROGRAM}.args" text)
  # @HOME@ is the run's home as a host path.
  string(REPLACE "@HOME@" "${home}" text "${text}")
  separate_arguments(arguments UNIX_COMMAND "${text}")
endif()
# VYLO_EXTRA_ARGS, when set, holds more (the ports of servers a driver started).
if(DEFINED ENV{VYLO_EXTRA_ARGS})
  separate_arguments(extra UNIX_COMMAND "$ENV{VYLO_EXTRA_ARGS}")
  list(APPEND arguments ${extra})
endif()
# IMAGE=write: a first process compiles the JAR into a saved code image and
# prints nothing; the run then installs the suite from that image. With
# DAMAGE=N the image is cut to N bytes in between, so the run must refuse it
# and compile in memory.
set(image_argument "")
if(DEFINED IMAGE AND DEFINED JAR)
  execute_process(
    COMMAND ${emulator} ${RUNNER} -Dcom.vylo.ams.Main.program=${PROGRAM} ${suite_argument}
            -Dcom.vylo.ams.Main.compileTo=/${PROGRAM}.img ${arguments}
    OUTPUT_VARIABLE image_output
    ERROR_VARIABLE image_errors
    RESULT_VARIABLE image_code)
  if(NOT image_code EQUAL 0 OR NOT image_output STREQUAL "" OR NOT EXISTS "${home}/files/${PROGRAM}.img")
    file(REMOVE_RECURSE "${home}")
    message(FATAL_ERROR "${PROGRAM}: no saved code image (status ${image_code})\n${image_output}${image_errors}")
  endif()
  if(DEFINED DAMAGE)
    execute_process(COMMAND truncate -s ${DAMAGE} "${home}/files/${PROGRAM}.img")
  endif()
  set(image_argument "-Dcom.vylo.ams.Main.image=/${PROGRAM}.img")
endif()
execute_process(
  COMMAND ${emulator} ${RUNNER} -Dcom.vylo.ams.Main.program=${PROGRAM} ${suite_argument} ${image_argument}
          ${arguments}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE code)
if(NOT DEFINED ENV{VYLO_TEST_HOME})
  file(REMOVE_RECURSE "${home}")
endif()
# An image run that fell back to compiling in memory must have been meant to;
# the console line saying so is not part of the program's output.
string(FIND "${output}${errors}" "saved code image" fell_back)
string(REGEX REPLACE "\\[JAVA\\]com\\.vylo\\.ams\\.Main: saved code image [^\n]*\n" "" output "${output}")
if(DEFINED IMAGE AND NOT DEFINED DAMAGE AND NOT fell_back EQUAL -1)
  message(FATAL_ERROR "${PROGRAM}: the saved code image was not used\n${errors}")
endif()
if(DEFINED DAMAGE AND fell_back EQUAL -1)
  message(FATAL_ERROR "${PROGRAM}: a damaged saved code image was not refused\n${errors}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM}: output differs\n--- expected\n${expected}--- got\n${output}--- stderr\n${errors}")
endif()
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT code EQUAL STATUS)
  message(FATAL_ERROR "${PROGRAM}: exit status ${code}, not ${STATUS}\n${errors}")
endif()
