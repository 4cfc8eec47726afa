# Fills the names into a completion script template, as `tvane completion
# <shell>` does, for builds whose program cannot run on the build machine.
#   cmake -DINPUT=<template> -DOUTPUT=<script> -DPROGRAM=<name> [-DNO_DESCRIPTIONS=ON] -P fill_completion_script.cmake
foreach(var INPUT OUTPUT PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "fill_completion_script.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${INPUT}" text)

# The header comment pads the name to 36 columns.
set(headerProgram "${PROGRAM}")
string(LENGTH "${headerProgram}" length)
while(length LESS 36)
  string(APPEND headerProgram " ")
  math(EXPR length "${length} + 1")
endwhile()
string(REGEX REPLACE "[-:]" "_" varName "${PROGRAM}")
string(TOUPPER "${PROGRAM}_ACTIVE_HELP" activeHelpVar)
string(REPLACE "-" "_" activeHelpVar "${activeHelpVar}")
if(NO_DESCRIPTIONS)
  set(request "__completeNoDesc")
else()
  set(request "__complete")
endif()

string(REPLACE "{{header_program}}" "${headerProgram}" text "${text}")
string(REPLACE "{{program}}" "${PROGRAM}" text "${text}")
string(REPLACE "{{varname}}" "${varName}" text "${text}")
string(REPLACE "{{request}}" "${request}" text "${text}")
string(REPLACE "{{active_help_var}}" "${activeHelpVar}" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
