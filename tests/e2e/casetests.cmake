# Registers each test function of a QtTest binary as a CTest test of its own, from the binary's
# own list (-functions), so that a new function runs without a line in any CMakeLists. Run after
# the binary is built; writes a file that CTest includes when it lists the tests.
#
#   -D BINARY=...            the test binary
#   -D OUTPUT=...            the file CTest includes
#   -D LABELS=a;b            the labels of every case
#   -D DEFAULT_TIMEOUT=S     each case's time limit in seconds, unless TIMEOUTS names it
#   -D TIMEOUTS=case:S;...   cases that need another limit
#   -D SKIPPING=case;...     cases that may show as skipped (they say "SKIP   : ")
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${BINARY} -functions
    OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${BINARY} -functions failed (${status}): ${errors}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${listing}")

set(content "")
set(count 0)
foreach(function IN LISTS functions)
    string(REPLACE "()" "" case "${function}")
    set(timeout ${DEFAULT_TIMEOUT})
    foreach(pair IN LISTS TIMEOUTS)
        if(pair MATCHES "^${case}:([0-9]+)$")
            set(timeout ${CMAKE_MATCH_1})
        endif()
    endforeach()
    string(APPEND content "add_test([=[${BINARY_NAME}.${case}]=] [=[${BINARY}]=] ${case})\n")
    string(APPEND content "set_tests_properties([=[${BINARY_NAME}.${case}]=] PROPERTIES "
        "LABELS [=[${LABELS}]=] TIMEOUT ${timeout})\n")
    if(case IN_LIST SKIPPING)
        string(APPEND content "set_tests_properties([=[${BINARY_NAME}.${case}]=] PROPERTIES "
            "SKIP_REGULAR_EXPRESSION [=[SKIP   : ]=])\n")
    endif()
    math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "${BINARY} -functions listed no test function")
endif()
file(WRITE ${OUTPUT} "${content}")
