# Compiles the listed test programs with the host's javac, runs each on the
# host JVM through HostRunner and compares what it prints with P.expected.
# PROGRAMS comes comma-separated.
string(REPLACE "," ";" programs "${PROGRAMS}")
set(classes "${WORK_DIR}/classes")
file(REMOVE_RECURSE "${classes}")
file(MAKE_DIRECTORY "${classes}")
set(sources "${SOURCE_DIR}/host/HostRunner.java")
foreach(program ${programs})
  list(APPEND sources "${SOURCE_DIR}/${program}.java")
endforeach()
# CLASSLIB_SOURCES: class-library files (comma-separated, under CLASSLIB_DIR)
# the programs use that the host lacks.
string(REPLACE "," ";" classlib_sources "${CLASSLIB_SOURCES}")
foreach(source ${classlib_sources})
  list(APPEND sources "${CLASSLIB_DIR}/${source}")
endforeach()
execute_process(
  COMMAND "${JAVAC}" --release 8 -nowarn -d "${classes}" ${sources}
  RESULT_VARIABLE code
  ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "javac failed:\n${errors}")
endif()
separate_arguments(java_options UNIX_COMMAND "${JAVA_OPTIONS}")
set(failed "")
foreach(program ${programs})
  execute_process(
    COMMAND "${JAVA}" ${java_options} -cp "${classes}" HostRunner ${program}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE code)
  file(READ "${SOURCE_DIR}/${program}.expected" expected)
  if(NOT code EQUAL 0 OR NOT output STREQUAL expected)
    message("${program}: the host JVM (status ${code}) prints\n${output}${errors}--- where ${program}.expected has\n${expected}")
    list(APPEND failed ${program})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "differ from the host JVM: ${failed}")
endif()
