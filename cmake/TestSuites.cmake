# Registers a GoogleTest binary with CTest as one test per suite. A process per test would
# load the sanitizer build of the binary over a thousand times; a suite shares one. A suite
# whose name ends in "FreshProcess" keeps a process per test, for tests that need the
# runtime's process-wide state untouched.
set(QV_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuitesList.cmake)

# qv_add_test_suites(<target> PREFIX <name.> [COST <n>] [NULL_GPU_BUT <Suite>...]): the
# suites become tests "<name.><Suite>", listed from the binary after each build and run with
# QUORVANE_HEADLESS=1. With NULL_GPU_BUT, every suite but the ones named runs on the null
# device: drawing real frames is most of a game step's cost, and only those suites read
# pixels back. COST gives the suites CTest's cost: the costlier tests start first, so that
# on a fresh build, with no times measured yet, the long suites do not come last.
function(qv_add_test_suites target)
  cmake_parse_arguments(arg "" "PREFIX;COST" "NULL_GPU_BUT" ${ARGN})
  set(gpu_suites_arg "")
  if(DEFINED arg_NULL_GPU_BUT)
    string(JOIN "|" gpu_pattern ${arg_NULL_GPU_BUT})
    set(gpu_suites_arg "-D" "GPU_SUITES=^(${gpu_pattern})$")
  endif()
  if(DEFINED arg_COST)
    list(APPEND gpu_suites_arg "-D" "COST=${arg_COST}")
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D PREFIX=${arg_PREFIX}
            ${gpu_suites_arg} -D OUT=${list_file} -P ${QV_TEST_SUITES_SCRIPT}
    BYPRODUCTS ${list_file}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${list_file}\")\n"
    "  include(\"${list_file}\")\n"
    "else()\n"
    "  add_test(${arg_PREFIX}NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# qv_unity_tests(<target>): compiles the target's test files a batch at a time as one
# translation unit. Parsing GoogleTest and the runtime's headers and generating their inline
# code is most of a test file's compile; a batch pays for it once. The files of a batch share
# one scope: a test file keeps helpers whose names another test file also uses in a namespace
# named after the file (value_test, hud_numbers_test), and undefines the macros it defines.
# A file with compile properties of its own (FontFile_test's include folder) is compiled
# alone. New files join the batches without edits.
# 32 files a batch still leave enough batches to keep two cores busy to the link.
set(QV_UNITY_BATCH_SIZE 32 CACHE STRING "Test files compiled together in one unity unit")
# The test files themselves are checked by AddressSanitizer only (cmake/Sanitizers.cmake).
function(qv_unity_tests target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                        UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH_SIZE})
  qv_address_sanitizer_only(${target})
endfunction()
