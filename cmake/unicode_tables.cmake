# Generates src/text/unicode_tables.inc, the code point ranges behind
# tvane::text::IsPrintable and IsSpace and the simple lower-case mapping
# behind tvane::text::SimpleLower, from the Unicode Character Database's
# UnicodeData.txt. Written for `cmake -P` so that it runs on any
# host that builds the program, without a scripting language besides CMake.
#
#   cmake -DUNICODE_DATA=/usr/share/unicode/UnicodeData.txt \
#         -DOUTPUT=src/text/unicode_tables.inc -P cmake/unicode_tables.cmake
#
# With -DEXPECTED=<file> the script also compares what it wrote with that
# file and fails when they differ (the check that the checked-in table is
# current). A missing UnicodeData.txt is reported as skipped, not as a
# failure, since the data file is only needed to regenerate.

if(NOT DEFINED UNICODE_DATA)
  set(UNICODE_DATA /usr/share/unicode/UnicodeData.txt)
endif()
if(NOT DEFINED OUTPUT)
  message(FATAL_ERROR "usage: cmake -DUNICODE_DATA=<UnicodeData.txt> -DOUTPUT=<file> [-DEXPECTED=<file>] -P unicode_tables.cmake")
endif()
if(NOT EXISTS "${UNICODE_DATA}")
  message(STATUS "SKIPPED: UnicodeData.txt not found at ${UNICODE_DATA}")
  return()
endif()

file(READ "${UNICODE_DATA}" data)

# The simple lower-case mappings, field 13 of a line, before the lines are
# shrunk for the classes below: each line becomes "code:lower," and the
# lines without a mapping go.
set(fieldSkip "")
foreach(field RANGE 1 12)
  string(APPEND fieldSkip "[^;\n]*;")
endforeach()
string(REGEX REPLACE "([0-9A-F]+);${fieldSkip}([0-9A-F]*);[^\n]*\n?" "\\1:\\2," lowerMappings "${data}")
string(REGEX REPLACE "[0-9A-F]+:," "" lowerMappings "${lowerMappings}")
string(REPLACE "," ";" lowerMappings "${lowerMappings}")

# Runs of mappings with the same difference, at every code point or at
# every second one (upper and lower case alternate in many blocks), become
# one range each: {first, last, step, difference}.
set(lowerRanges "")
set(runFirstHex "")
set(runLastHex "")
set(runLast -3)
set(runStep 0)
set(runDelta 0)
macro(flush_lower_run)
  if(NOT runFirstHex STREQUAL "")
    if(runStep EQUAL 0)
      set(runStep 1)
    endif()
    string(APPEND lowerRanges "    {0x${runFirstHex}, 0x${runLastHex}, ${runStep}, ${runDelta}},\n")
  endif()
endmacro()
foreach(entry IN LISTS lowerMappings)
  if(entry STREQUAL "")
    continue()
  endif()
  if(NOT entry MATCHES "^([0-9A-F]+):([0-9A-F]+)$")
    message(FATAL_ERROR "unexpected case mapping in ${UNICODE_DATA}: ${entry}")
  endif()
  set(hex "${CMAKE_MATCH_1}")
  math(EXPR code "0x${hex}")
  math(EXPR delta "0x${CMAKE_MATCH_2} - ${code}")
  math(EXPR gap "${code} - ${runLast}")
  set(extends FALSE)
  if(delta EQUAL runDelta)
    if(gap EQUAL runStep OR (runStep EQUAL 0 AND (gap EQUAL 1 OR gap EQUAL 2)))
      set(extends TRUE)
    endif()
  endif()
  if(extends)
    set(runStep ${gap})
  else()
    flush_lower_run()
    set(runFirstHex "${hex}")
    set(runStep 0)
    set(runDelta ${delta})
  endif()
  set(runLast ${code})
  set(runLastHex "${hex}")
endforeach()
flush_lower_run()

# Every field separator becomes a comma first, so that a line never splits
# into several CMake list items. A "<..., First>" / "<..., Last>" pair spans
# all code points between its two lines; the pair's names become the marks
# @F and @L. Then each line shrinks to "code:class:mark" with the class
# p (L*, M*, N*, P*, S*), z (Zs, Zl, Zp) or o (anything else).
string(REPLACE ";" "," data "${data}")
string(REGEX REPLACE ",<[^,\n]*, First>," ",@F," data "${data}")
string(REGEX REPLACE ",<[^,\n]*, Last>," ",@L," data "${data}")
string(REGEX REPLACE "([0-9A-F]+),(@[FL]|)[^,\n]*,([A-Z][a-z])[^\n]*\n?" "\\1:\\3:\\2;" data "${data}")
string(REGEX REPLACE ":[LMNPS][a-z]:" ":p:" data "${data}")
string(REGEX REPLACE ":Z[slp]:" ":z:" data "${data}")
string(REGEX REPLACE ":[A-Z][a-z]:" ":o:" data "${data}")

set(printable "")
set(separators "")

# The open range: its class, its last code point (decimal, for the
# arithmetic) and both ends as hex digits for the output.
set(openClass "")
set(openLast -2)
set(openFirstHex "")
set(openLastHex "")
set(previous -1)

macro(flush_open_range)
  if(openClass STREQUAL "p")
    string(APPEND printable "    {0x${openFirstHex}, 0x${openLastHex}},\n")
  elseif(openClass STREQUAL "z")
    string(APPEND separators "    {0x${openFirstHex}, 0x${openLastHex}},\n")
  endif()
endmacro()

foreach(entry IN LISTS data)
  if(entry STREQUAL "")
    continue()
  endif()
  if(NOT entry MATCHES "^([0-9A-F]+):([poz]):(@[FL])?$")
    message(FATAL_ERROR "unexpected line in ${UNICODE_DATA}: ${entry}")
  endif()
  set(hex "${CMAKE_MATCH_1}")
  set(class "${CMAKE_MATCH_2}")
  set(mark "${CMAKE_MATCH_3}")
  math(EXPR code "0x${hex}")
  # The Last line of a pair covers everything after its First line.
  if(mark STREQUAL "@L")
    math(EXPR first "${previous} + 1")
  else()
    set(first ${code})
  endif()
  math(EXPR next "${openLast} + 1")
  if(class STREQUAL openClass AND first EQUAL next)
    set(openLast ${code})
    set(openLastHex "${hex}")
  else()
    flush_open_range()
    set(openClass "${class}")
    set(openLast ${code})
    if(mark STREQUAL "@L")
      math(EXPR firstHex "${first}" OUTPUT_FORMAT HEXADECIMAL)
      string(REGEX REPLACE "^0x" "" firstHex "${firstHex}")
      string(TOUPPER "${firstHex}" firstHex)
      string(LENGTH "${firstHex}" digits)
      while(digits LESS 4)
        string(PREPEND firstHex "0")
        math(EXPR digits "${digits} + 1")
      endwhile()
      set(openFirstHex "${firstHex}")
    else()
      set(openFirstHex "${hex}")
    endif()
    set(openLastHex "${hex}")
  endif()
  set(previous ${code})
endforeach()
flush_open_range()

set(text "// Generated from UnicodeData.txt by cmake/unicode_tables.cmake; do not edit.
// Inclusive code point ranges, ascending and disjoint.

// General categories L*, M*, N*, P* and S*.
inline constexpr CodePointRange kGraphicRanges[] = {
${printable}};

// General categories Zs, Zl and Zp.
inline constexpr CodePointRange kSeparatorRanges[] = {
${separators}};

// Simple lower-case mappings: every step-th code point from first to last
// maps to itself plus the difference. Ascending and disjoint.
inline constexpr CaseRange kLowerCaseRanges[] = {
${lowerRanges}};
")

include("${CMAKE_CURRENT_LIST_DIR}/generated_table.cmake")
write_generated_table("${text}" "${UNICODE_DATA}" unicode_tables.cmake)
