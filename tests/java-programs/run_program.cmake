# Runs one Java test program and compares its output with the expected text.
# A run must end with exit code 0: never a restart code (1, 2, 5).
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
execute_process(
  COMMAND ${emulator} ${RUNNER} -Dcom.vylo.ams.Main.manager=${PROGRAM}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE code)
file(READ "${EXPECTED}" expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM}: output differs\n--- expected\n${expected}--- got\n${output}--- stderr\n${errors}")
endif()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: exit code ${code}\n${errors}")
endif()
