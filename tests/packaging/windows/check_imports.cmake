# Fails when the program imports a library beyond KERNEL32 and the C
# runtime: each further one is loaded at every start, with what it needs in
# turn (SHELL32 alone pulls in a chain of them).
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<tvane.exe> -P check_imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
  OUTPUT_VARIABLE headers ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}: ${problem}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${headers}")
if(NOT lines)
  message(FATAL_ERROR "no import of ${PROGRAM} found in:\n${headers}")
endif()
set(extra "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: " "" library "${line}")
  string(TOUPPER "${library}" name)
  message(STATUS "imports ${library}")
  if(NOT name MATCHES "^(KERNEL32|MSVCRT|UCRTBASE|API-MS-WIN-CRT-[A-Z0-9-]+)\\.DLL$")
    list(APPEND extra ${library})
  endif()
endforeach()
if(extra)
  message(FATAL_ERROR "${PROGRAM} imports ${extra} beyond KERNEL32 and the C runtime")
endif()
