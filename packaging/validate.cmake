# SPDX-License-Identifier: MIT
# Runs a validator on one file and fails when the validator is missing or
# reports a problem: cmake -DTOOL=path -DNAME=name [-DARGS=a;b] -P validate.cmake FILE
if(NOT TOOL)
  message(FATAL_ERROR "${NAME} is not installed (bash tools/deps.sh installs it)")
endif()
math(EXPR last "${CMAKE_ARGC} - 1")
set(file "${CMAKE_ARGV${last}}")
execute_process(COMMAND ${TOOL} ${ARGS} ${file} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NAME} found problems in ${file}")
endif()
