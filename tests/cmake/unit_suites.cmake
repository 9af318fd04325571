# Read by ctest before it runs anything: the unit-test binary's suites, a few
# at a time, each group one ctest entry and one process
# (--gtest_filter=A.*:B.*:...). Every process pays a start-up of the whole
# binary under the emulator, half a second even for a suite of one fast
# case; groups of consecutive suites keep the failure output naming the case
# and still let ctest spread the work over the cores. An entry is named
# after its first and last suite; one suite alone runs as
# `qemu-arm -cpu arm926 build/arm/tests/vylo-unit-tests --gtest_filter='Suite.*'`.
# Set by the including
# file: unit_binary, unit_emulator (a list), unit_timeout, unit_tmpdir (the
# tests' TMPDIR, or empty).
set(suites_per_entry 8)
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
set(suites "")
foreach(line IN LISTS lines)
  # Suite lines start at column 0 and end with "."; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(LENGTH suites count)
set(first 0)
while(first LESS count)
  math(EXPR last "${first} + ${suites_per_entry} - 1")
  if(last GREATER_EQUAL count)
    math(EXPR last "${count} - 1")
  endif()
  set(group "")
  set(filter "")
  foreach(i RANGE ${first} ${last})
    list(GET suites ${i} suite)
    list(APPEND group "${suite}")
    string(APPEND filter ":${suite}.*")
  endforeach()
  string(SUBSTRING "${filter}" 1 -1 filter)
  list(GET group 0 name)
  if(last GREATER first)
    list(GET group -1 final)
    string(APPEND name "-to-${final}")
  endif()
  add_test("unit-${name}" ${unit_emulator} "${unit_binary}" "--gtest_filter=${filter}")
  set_tests_properties("unit-${name}" PROPERTIES TIMEOUT ${unit_timeout})
  if(unit_tmpdir)
    set_tests_properties("unit-${name}" PROPERTIES ENVIRONMENT "TMPDIR=${unit_tmpdir}" FIXTURES_REQUIRED test-tmpdir)
  endif()
  math(EXPR first "${last} + 1")
endwhile()
