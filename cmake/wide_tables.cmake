# Generates src/text/wide_tables.inc, the code point ranges behind
# tvane::text::ColumnWidth, from the Unicode Character Database's
# EastAsianWidth.txt: the characters whose width is Wide (W) or Fullwidth
# (F), which a terminal shows in two columns. Written for `cmake -P`, like
# cmake/unicode_tables.cmake, so that any host that builds the program can
# run it.
#
#   cmake -DEAST_ASIAN_WIDTH=/usr/share/unicode/EastAsianWidth.txt \
#         -DOUTPUT=src/text/wide_tables.inc -P cmake/wide_tables.cmake
#
# With -DEXPECTED=<file> the script also compares what it wrote with that
# file and fails when they differ. A missing EastAsianWidth.txt is reported
# as skipped, not as a failure, since the data file is only needed to
# regenerate.

if(NOT DEFINED EAST_ASIAN_WIDTH)
  set(EAST_ASIAN_WIDTH /usr/share/unicode/EastAsianWidth.txt)
endif()
if(NOT DEFINED OUTPUT)
  message(FATAL_ERROR "usage: cmake -DEAST_ASIAN_WIDTH=<EastAsianWidth.txt> -DOUTPUT=<file> [-DEXPECTED=<file>] -P wide_tables.cmake")
endif()
if(NOT EXISTS "${EAST_ASIAN_WIDTH}")
  message(STATUS "SKIPPED: EastAsianWidth.txt not found at ${EAST_ASIAN_WIDTH}")
  return()
endif()

# Only the lines that give a range or a code point a width; every other
# code point is narrow, or ambiguous, which a terminal outside East Asian
# locales shows narrow too. The file lists its lines in code point order.
file(STRINGS "${EAST_ASIAN_WIDTH}" lines REGEX "^[0-9A-F]+(\\.\\.[0-9A-F]+)?;[WF] ")

set(ranges "")
set(openFirstHex "")
set(openLastHex "")
set(openLast -2)

macro(flush_open_range)
  if(NOT openFirstHex STREQUAL "")
    string(APPEND ranges "    {0x${openFirstHex}, 0x${openLastHex}},\n")
  endif()
endmacro()

foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9A-F]+)(\\.\\.([0-9A-F]+))?;")
    message(FATAL_ERROR "unexpected line in ${EAST_ASIAN_WIDTH}: ${line}")
  endif()
  set(firstHex "${CMAKE_MATCH_1}")
  set(lastHex "${CMAKE_MATCH_3}")
  if(lastHex STREQUAL "")
    set(lastHex "${firstHex}")
  endif()
  math(EXPR first "0x${firstHex}")
  math(EXPR last "0x${lastHex}")
  math(EXPR next "${openLast} + 1")
  # Neighbouring lines, W beside F or one category beside another, make one
  # range.
  if(first EQUAL next)
    set(openLastHex "${lastHex}")
  else()
    flush_open_range()
    set(openFirstHex "${firstHex}")
    set(openLastHex "${lastHex}")
  endif()
  set(openLast ${last})
endforeach()
flush_open_range()

set(text "// Generated from EastAsianWidth.txt by cmake/wide_tables.cmake; do not edit.
// Inclusive code point ranges, ascending and disjoint.

// East Asian Width W and F: two columns on a terminal.
inline constexpr CodePointRange kWideRanges[] = {
${ranges}};
")

include("${CMAKE_CURRENT_LIST_DIR}/generated_table.cmake")
write_generated_table("${text}" "${EAST_ASIAN_WIDTH}" wide_tables.cmake)
