# Runs the program once and compares its standard output, standard error and
# exit status with the expected ones, byte for byte.
#   cmake -DPROGRAM=<exe> [-DEMULATOR=<runner>] -DARGS=<a|b|> -DNAME=<case>
#         -DGOLDEN_DIR=<dir> -DSTATUS=<n> [-DDEBUG_FILE=<path>]
#         [-DDEBUG_FILE_EXPECT=<text>] [-DSTDOUT_FILE=<path>] -P run_case.cmake
# ARGS separates the arguments with "|", so empty arguments survive: "up|"
# is the two arguments "up" and "". With TVANE_UPDATE_GOLDEN set in the
# environment the outputs are written as the new golden files instead.
cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM ARGS NAME GOLDEN_DIR STATUS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_case.cmake needs -D${var}=...")
  endif()
endforeach()

# CMake drops empty list items when it expands a list, so the command is
# written out as code with every argument quoted.
function(quote_for_cmake text outVar)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "$" "\\$" text "${text}")
  string(REPLACE ";" "\\;" text "${text}")
  set(${outVar} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(command "")
if(EMULATOR)
  quote_for_cmake("${EMULATOR}" quoted)
  string(APPEND command " ${quoted}")
endif()
quote_for_cmake("${PROGRAM}" quoted)
string(APPEND command " ${quoted}")
set(rest "${ARGS}")
while(TRUE)
  string(FIND "${rest}" "|" bar)
  if(bar EQUAL -1)
    quote_for_cmake("${rest}" quoted)
    string(APPEND command " ${quoted}")
    break()
  endif()
  string(SUBSTRING "${rest}" 0 ${bar} argument)
  math(EXPR next "${bar} + 1")
  string(SUBSTRING "${rest}" ${next} -1 rest)
  quote_for_cmake("${argument}" quoted)
  string(APPEND command " ${quoted}")
endwhile()

if(DEFINED DEBUG_FILE)
  set(ENV{BASH_COMP_DEBUG_FILE} "${DEBUG_FILE}")
  if(NOT DEBUG_FILE MATCHES "^/dev/")
    file(REMOVE "${DEBUG_FILE}")
  endif()
else()
  unset(ENV{BASH_COMP_DEBUG_FILE})
endif()

# Standard output may go to a file instead, such as /dev/full.
set(outputOption "OUTPUT_VARIABLE actual_out")
if(DEFINED STDOUT_FILE)
  quote_for_cmake("${STDOUT_FILE}" quoted)
  set(outputOption "OUTPUT_FILE ${quoted}")
  set(actual_out "")
endif()

cmake_language(EVAL CODE "
  execute_process(COMMAND ${command}
    ${outputOption}
    ERROR_VARIABLE actual_err
    RESULT_VARIABLE actualStatus)")

set(out_file "${GOLDEN_DIR}/${NAME}.stdout")
set(err_file "${GOLDEN_DIR}/${NAME}.stderr")
if(DEFINED ENV{TVANE_UPDATE_GOLDEN})
  file(WRITE "${out_file}" "${actual_out}")
  file(WRITE "${err_file}" "${actual_err}")
  return()
endif()

set(failed FALSE)
foreach(stream out err)
  file(READ "${${stream}_file}" expected)
  if(NOT actual_${stream} STREQUAL expected)
    # Hex shows the difference a terminal hides (CR, tabs, trailing blanks).
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${NAME}.actual.std${stream}" "${actual_${stream}}")
    message(SEND_ERROR "${NAME}: standard ${stream}put differs from ${${stream}_file}\n"
      "--- expected ---\n${expected}\n--- actual ---\n${actual_${stream}}")
    set(failed TRUE)
  endif()
endforeach()
if(NOT actualStatus STREQUAL STATUS)
  message(SEND_ERROR "${NAME}: exit status ${actualStatus}, expected ${STATUS}")
  set(failed TRUE)
endif()
if(DEFINED DEBUG_FILE_EXPECT)
  file(READ "${DEBUG_FILE}" debugText)
  if(NOT debugText STREQUAL DEBUG_FILE_EXPECT)
    message(SEND_ERROR "${NAME}: debug file holds\n${debugText}\nexpected\n${DEBUG_FILE_EXPECT}")
    set(failed TRUE)
  endif()
endif()
if(failed)
  message(FATAL_ERROR "${NAME} failed")
endif()
