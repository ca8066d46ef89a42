# Writes the CTest file of one GoogleTest binary, one test per suite (see TestSuites.cmake).
# Run as: cmake -D EXE=<binary> -D PREFIX=<name.> [-D GPU_SUITES=<regex>] [-D COST=<n>]
#   -D OUT=<file> -P TestSuitesList.cmake
# With GPU_SUITES, the suites it does not match run on the null device; COST is every
# test's CTest cost.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QUORVANE_HEADLESS=1 ${EXE} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${listing}")
endif()

set(script "")
set(suite "")
set(cost "")
if(DEFINED COST)
  set(cost " COST ${COST}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.[ ]*$")
    set(suite "${CMAKE_MATCH_1}")
    set(environment "QUORVANE_HEADLESS=1")
    if(DEFINED GPU_SUITES AND NOT suite MATCHES "${GPU_SUITES}")
      set(environment "QUORVANE_HEADLESS=1;QUORVANE_GPU=null")
    endif()
    if(suite MATCHES "^DISABLED_" OR suite MATCHES "FreshProcess$")
      continue()
    endif()
    string(APPEND script
      "add_test([==[${PREFIX}${suite}]==] \"${EXE}\" [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
      "set_tests_properties([==[${PREFIX}${suite}]==] PROPERTIES ENVIRONMENT \"${environment}\"${cost})\n")
  elseif(line MATCHES "^  ([^ ]+)" AND suite MATCHES "FreshProcess$")
    set(test "${CMAKE_MATCH_1}")
    if(test MATCHES "^DISABLED_")
      continue()
    endif()
    string(APPEND script
      "add_test([==[${PREFIX}${suite}.${test}]==] \"${EXE}\" [==[--gtest_filter=${suite}.${test}]==])\n"
      "set_tests_properties([==[${PREFIX}${suite}.${test}]==] PROPERTIES ENVIRONMENT \"${environment}\"${cost})\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
