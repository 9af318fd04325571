# Scratch files of the tests (runtime homes, record stores, installs, shots)
# go to memory where the machine has it: a synced write then costs no disk
# flush, so no test's time follows the load on the disk. One folder per
# build tree, made by the test "test-tmpdir" that every test requires.
set(VYLO_TEST_TMPDIR "")
if(IS_DIRECTORY /dev/shm)
  string(MD5 build_key "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${build_key}" 0 8 build_key)
  set(VYLO_TEST_TMPDIR "/dev/shm/vylo-tests-${build_key}")
  add_test(NAME test-tmpdir COMMAND mkdir -p "${VYLO_TEST_TMPDIR}")
  set_tests_properties(test-tmpdir PROPERTIES FIXTURES_SETUP test-tmpdir)
endif()

# Every test of the calling directory so far gets TMPDIR. Called last in
# each CMakeLists.txt below tests/.
function(vylo_tests_use_tmpdir)
  if(NOT VYLO_TEST_TMPDIR)
    return()
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM tests test-tmpdir)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT "TMPDIR=${VYLO_TEST_TMPDIR}")
    set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED test-tmpdir)
  endif()
endfunction()
