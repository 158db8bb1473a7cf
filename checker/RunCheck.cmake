# Runs PelmoraCheck on one medium and compares its findings with the ones
# expected (CTest: the demo medium, the reference's examples, the smoke
# medium under Wine).
#
#   cmake -DCHECKER=<program> -DMEDIUM=<folder or .ini> [-DEXPECTED=<file>]
#         [-DEMULATOR=<runner>] -P RunCheck.cmake
#
# The findings are compared without the file name ("12: warning: ..."), so
# the native and the Windows checker must print the same lines. Without an
# expected file (or with an empty one) the medium must be clean. The exit
# code must match the findings: 2 with an error, 1 with warnings only.
get_filename_component(medium_dir ${MEDIUM} DIRECTORY)
get_filename_component(medium_name ${MEDIUM} NAME)
set(command ${CHECKER} ${medium_name})
if(EMULATOR)
  set(command ${EMULATOR} ${command})
endif()
execute_process(COMMAND ${command} WORKING_DIRECTORY ${medium_dir}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE code)
string(REPLACE "\r" "" output "${output}")
string(REGEX REPLACE "(^|\n)[^\n]*\\.[iI][nN][iI]:([0-9]+): " "\\1\\2: " found "${output}")
set(expected "")
if(EXPECTED AND EXISTS ${EXPECTED})
  file(READ ${EXPECTED} expected)
  string(REPLACE "\r" "" expected "${expected}")
endif()
set(expected_code 0)
if(expected MATCHES ": warning: ")
  set(expected_code 1)
endif()
if(expected MATCHES ": error: ")
  set(expected_code 2)
endif()
if(NOT found STREQUAL expected OR NOT code STREQUAL expected_code)
  message(FATAL_ERROR "PelmoraCheck ${MEDIUM}: exit code ${code} (expected ${expected_code})\n"
                      "findings:\n${found}\nexpected:\n${expected}\n${errors}")
endif()
message(STATUS "PelmoraCheck ${MEDIUM}: as expected (exit code ${code})")
