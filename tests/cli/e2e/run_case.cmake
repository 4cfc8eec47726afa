# Runs one end-to-end case of the program and compares what it wrote with
# the golden files, byte for byte: standard output, standard error and the
# exit status. Called by CTest through `cmake -P`; see CMakeLists.txt beside
# this file for how cases are declared.
#
# -D variables:
#   CASE_FILE   the case, written at configure time (CASE_NAME, CASE_ARGS,
#               CASE_GOLDEN_NAME, CASE_FILES, CASE_STDOUT, CASE_STDERR,
#               CASE_LAUNCHER, CASE_MIN_SECONDS, CASE_ENV, CASE_PROGRAM_DIR)
#   CASE_PROGRAM optional; a built program copied into CASE_PROGRAM_DIR
#   PROGRAM     the program under test
#   EMULATOR    optional; runs PROGRAM (the Wine wrapper for tvane.exe)
#   PLATFORM    posix or win32: picks <case>.<PLATFORM>.<stream> goldens
#   GOLDEN_DIR  where <case>.stdout, .stderr and .status live
#   FIXTURE_DIR where the recipe fixtures live
#   WORK_ROOT   scratch space; each case gets a fresh folder in it
#
# With the environment variable TVANE_UPDATE_GOLDEN set, the outputs are
# written as the new goldens instead of being compared, except by a case
# that uses the goldens of another (CASE_GOLDEN_NAME).
#
# Golden conventions: a missing .stdout or .stderr stands for empty output,
# a missing .status for 0. Log time stamps are masked as time="<TIME>"
# before comparing. A golden may hold <<RE:pattern>> pieces, matched as
# CMake regular expressions, for texts the system chooses (its error
# messages, which differ between Windows and Wine); inside them \n stands
# for a line feed.
cmake_minimum_required(VERSION 3.25)

include("${CASE_FILE}")
set(UPDATE OFF)
if(DEFINED ENV{TVANE_UPDATE_GOLDEN} AND CASE_GOLDEN_NAME STREQUAL CASE_NAME)
  set(UPDATE ON)
endif()

set(work "${WORK_ROOT}/${CASE_NAME}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
foreach(entry IN LISTS CASE_FILES)
  string(FIND "${entry}" ":" colon)
  if(colon EQUAL -1)
    set(source "${entry}")
    get_filename_component(target "${entry}" NAME)
  else()
    string(SUBSTRING "${entry}" 0 ${colon} source)
    math(EXPR after "${colon} + 1")
    string(SUBSTRING "${entry}" ${after} -1 target)
  endif()
  configure_file("${FIXTURE_DIR}/${source}" "${work}/${target}" COPYONLY)
endforeach()
if(CASE_PROGRAM)
  file(MAKE_DIRECTORY "${work}/${CASE_PROGRAM_DIR}")
  file(COPY "${CASE_PROGRAM}" DESTINATION "${work}/${CASE_PROGRAM_DIR}")
endif()

# Each argument is bracket-quoted so that empty ones and ones holding ";"
# reach the program unchanged.
set(command "")
if(CASE_STDOUT STREQUAL "closed")
  # The program starts with no standard output at all.
  string(APPEND command " /bin/sh -c [==[exec \"$0\" \"$@\" >&-]==]")
endif()
if(EMULATOR)
  string(APPEND command " [==[${EMULATOR}]==]")
endif()
if(CASE_LAUNCHER)
  string(APPEND command " [==[${CASE_LAUNCHER}]==]")
  set(child "${PROGRAM}")
  if(PLATFORM STREQUAL "win32")
    # The launcher hands the path to CreateProcessW: a drive path, not a
    # Unix one.
    string(REPLACE "/" "\\" child "Z:${PROGRAM}")
  endif()
  string(APPEND command " [==[${child}]==]")
else()
  string(APPEND command " [==[${PROGRAM}]==]")
endif()
foreach(arg IN LISTS CASE_ARGS)
  string(APPEND command " [==[${arg}]==]")
endforeach()

set(streams "")
if(CASE_STDOUT STREQUAL "full")
  set(streams "${streams} OUTPUT_FILE /dev/full")
elseif(CASE_STDOUT STREQUAL "closed")
  set(streams "${streams} OUTPUT_QUIET")
else()
  set(streams "${streams} OUTPUT_VARIABLE out")
endif()
if(CASE_STDERR STREQUAL "full")
  set(streams "${streams} ERROR_FILE /dev/full")
else()
  set(streams "${streams} ERROR_VARIABLE err")
endif()

foreach(assignment IN LISTS CASE_ENV)
  string(FIND "${assignment}" "=" eq)
  string(SUBSTRING "${assignment}" 0 ${eq} name)
  math(EXPR after "${eq} + 1")
  string(SUBSTRING "${assignment}" ${after} -1 value)
  set(ENV{${name}} "${value}")
endforeach()

set(out "")
set(err "")
string(TIMESTAMP started "%s" UTC)
cmake_language(EVAL CODE "
  execute_process(COMMAND ${command}
    WORKING_DIRECTORY [==[${work}]==]
    INPUT_FILE /dev/null
    ${streams}
    RESULT_VARIABLE status)")
string(TIMESTAMP ended "%s" UTC)

string(REGEX REPLACE "time=\"[^\"]*\"" "time=\"<TIME>\"" out "${out}")
string(REGEX REPLACE "time=\"[^\"]*\"" "time=\"<TIME>\"" err "${err}")
set(status_text "${status}\n")

set(failures "")

function(golden_path stream result)
  set(specific "${GOLDEN_DIR}/${CASE_GOLDEN_NAME}.${PLATFORM}.${stream}")
  if(EXISTS "${specific}")
    set(${result} "${specific}" PARENT_SCOPE)
  else()
    set(${result} "${GOLDEN_DIR}/${CASE_GOLDEN_NAME}.${stream}" PARENT_SCOPE)
  endif()
endfunction()

function(escape_regex text result)
  string(REGEX REPLACE "([][\\\\^$.|?*+(){}])" "\\\\\\1" escaped "${text}")
  set(${result} "${escaped}" PARENT_SCOPE)
endfunction()

# Compares one stream; missing golden files stand for empty output.
function(compare stream actual default)
  golden_path(${stream} path)
  if(UPDATE)
    if(actual STREQUAL default)
      file(REMOVE "${path}")
    else()
      file(WRITE "${path}" "${actual}")
    endif()
    return()
  endif()
  set(expected "${default}")
  if(EXISTS "${path}")
    file(READ "${path}" expected)
  endif()
  string(FIND "${expected}" "<<RE:" has_pattern)
  if(has_pattern EQUAL -1)
    set(same FALSE)
    if(actual STREQUAL expected)
      set(same TRUE)
    endif()
  else()
    set(regex "")
    set(rest "${expected}")
    while(TRUE)
      string(FIND "${rest}" "<<RE:" start)
      if(start EQUAL -1)
        escape_regex("${rest}" literal)
        string(APPEND regex "${literal}")
        break()
      endif()
      string(SUBSTRING "${rest}" 0 ${start} before)
      escape_regex("${before}" literal)
      string(APPEND regex "${literal}")
      math(EXPR start "${start} + 5")
      string(SUBSTRING "${rest}" ${start} -1 rest)
      string(FIND "${rest}" ">>" stop)
      string(SUBSTRING "${rest}" 0 ${stop} pattern)
      # CMake patterns know no escapes for controls; \n stands for LF.
      string(REPLACE "\\n" "\n" pattern "${pattern}")
      string(APPEND regex "${pattern}")
      math(EXPR stop "${stop} + 2")
      string(SUBSTRING "${rest}" ${stop} -1 rest)
    endwhile()
    set(same FALSE)
    if(actual MATCHES "^${regex}$")
      set(same TRUE)
    endif()
  endif()
  if(NOT same)
    set(failures "${failures}\n--- ${stream} differs from ${path}\n--- expected:\n${expected}\n--- actual:\n${actual}\n--- end" PARENT_SCOPE)
  endif()
endfunction()

if(NOT CASE_STDOUT MATCHES "^(full|closed)$")
  compare(stdout "${out}" "")
endif()
if(NOT CASE_STDERR STREQUAL "full")
  compare(stderr "${err}" "")
endif()
compare(status "${status_text}" "0\n")

if(CASE_MIN_SECONDS)
  math(EXPR elapsed "${ended} - ${started}")
  if(elapsed LESS CASE_MIN_SECONDS)
    string(APPEND failures "\n--- ended after ${elapsed} s, expected at least ${CASE_MIN_SECONDS} s")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "case ${CASE_NAME} (${PLATFORM}):${failures}")
endif()
