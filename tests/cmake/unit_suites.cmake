# Read by ctest before it runs anything: one ctest entry per test suite of
# the unit-test binary, each a single process running the suite's cases
# (--gtest_filter=Suite.*). A process per case would pay a start-up of the
# whole binary under the emulator for every case; one per suite keeps the
# failure output naming the case and still lets ctest spread the suites
# over the cores. Set by the including file: unit_binary, unit_emulator
# (a list), unit_timeout, unit_tmpdir (the tests' TMPDIR, or empty).
execute_process(
  COMMAND ${unit_emulator} "${unit_binary}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  add_test(unit-tests-listing "${unit_binary}" --unit-tests-could-not-be-listed)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start at column 0 and end with "."; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    add_test("unit-${suite}" ${unit_emulator} "${unit_binary}" "--gtest_filter=${suite}.*")
    set_tests_properties("unit-${suite}" PROPERTIES TIMEOUT ${unit_timeout})
    if(unit_tmpdir)
      set_tests_properties("unit-${suite}" PROPERTIES ENVIRONMENT "TMPDIR=${unit_tmpdir}" FIXTURES_REQUIRED test-tmpdir)
    endif()
  endif()
endforeach()
