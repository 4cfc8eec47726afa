# Turns a text file into a header holding its bytes as a char array, so the
# program carries the file without a shell tool at build time.
#   cmake -DINPUT=<file> -DOUTPUT=<header> -DNAMESPACE=<ns> -DSYMBOL=<name> -P embed_text.cmake
foreach(var INPUT OUTPUT NAMESPACE SYMBOL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_text.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
if(hexLength EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()

# Sixteen bytes a line keeps the header readable in a diff.
set(bytes "")
set(offset 0)
while(offset LESS hexLength)
  string(SUBSTRING "${hex}" ${offset} 32 chunk)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," chunk "${chunk}")
  string(APPEND bytes "    ${chunk}\n")
  math(EXPR offset "${offset} + 32")
endwhile()
get_filename_component(inputName "${INPUT}" NAME)

set(text "// Generated from ${inputName} by embed_text.cmake at build time.\n")
string(APPEND text "#pragma once\n\nnamespace ${NAMESPACE} {\n\n")
string(APPEND text "inline constexpr char ${SYMBOL}[] = {\n${bytes}};\n\n")
string(APPEND text "}  // namespace ${NAMESPACE}\n")

# Rewriting an unchanged header would rebuild its users for nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
