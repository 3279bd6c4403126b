# Read by CTest: one entry per suite of a test executable, named "executable.Suite", as the
# executable lists them.
if(NOT EXISTS "${QELMORA_TEST_EXE}")
  add_test(${QELMORA_TEST_NAME}_NOT_BUILT ${QELMORA_TEST_NAME}_NOT_BUILT)
  return()
endif()
execute_process(COMMAND "${QELMORA_TEST_EXE}" --list-suites
  OUTPUT_VARIABLE suites RESULT_VARIABLE listed ERROR_VARIABLE error)
if(NOT listed EQUAL 0 OR suites STREQUAL "")
  message(WARNING "${QELMORA_TEST_EXE} --list-suites: ${listed} ${error}")
  add_test(${QELMORA_TEST_NAME}_NO_SUITES ${QELMORA_TEST_NAME}_NO_SUITES)
  return()
endif()
string(STRIP "${suites}" suites)
string(REPLACE "\n" ";" suites "${suites}")
get_filename_component(folder "${QELMORA_TEST_EXE}" DIRECTORY)
foreach(suite IN LISTS suites)
  set(test ${QELMORA_TEST_NAME}.${suite})
  add_test(${test} "${QELMORA_TEST_EXE}" ${suite})
  set_tests_properties(${test} PROPERTIES
    TIMEOUT ${QELMORA_TEST_TIMEOUT}
    WORKING_DIRECTORY "${folder}"
    # A suite killed by its time limit ends at once instead of stopping to dump its stack.
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QELMORA_TEST_ROW_TIMEOUT=${QELMORA_TEST_ROW_TIMEOUT};QTEST_DISABLE_STACK_DUMP=1")
endforeach()
