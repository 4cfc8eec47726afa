# Reads the version resource of a Windows program under Wine and compares
# what the reader printed with the expected text, byte for byte; the reader
# must succeed and write nothing on standard error.
#   cmake -DWINE_RUN=<wrapper> -DREADER=<tvane_version_info.exe>
#         -DPROGRAM=<exe to read> -DEXPECTED=<file> -DACTUAL=<file>
#         -P check_version_info.cmake
cmake_minimum_required(VERSION 3.25)

# The reader opens the file through Win32, which wants a drive path; Wine's
# Z: drive is the Unix root.
string(REPLACE "/" "\\" windowsPath "Z:${PROGRAM}")
execute_process(COMMAND "${WINE_RUN}" "${READER}" "${windowsPath}"
  OUTPUT_FILE "${ACTUAL}"
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "the version reader failed (status ${status}):\n${errors}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${EXPECTED}" "${ACTUAL}"
  RESULT_VARIABLE different)
if(different)
  file(READ "${EXPECTED}" expectedText)
  file(READ "${ACTUAL}" actualText)
  message(FATAL_ERROR "version resource differs\n--- expected (${EXPECTED})\n${expectedText}"
                      "--- actual (${ACTUAL})\n${actualText}")
endif()
