# The last step of the table generators (unicode_tables.cmake,
# wide_tables.cmake): writes the table to OUTPUT and, with EXPECTED set,
# fails unless the checked-in table holds the same text, which is how the
# tests tell that a checked-in table is current.
function(write_generated_table text dataFile generator)
  file(WRITE "${OUTPUT}" "${text}")
  if(NOT DEFINED EXPECTED)
    return()
  endif()
  file(READ "${EXPECTED}" expectedText)
  # A checkout with CRLF line ends holds the same table.
  string(REPLACE "\r\n" "\n" expectedText "${expectedText}")
  if(NOT expectedText STREQUAL text)
    message(FATAL_ERROR "${EXPECTED} differs from the table generated from ${dataFile} (see ${OUTPUT}); regenerate it with cmake/${generator}")
  endif()
  message(STATUS "${EXPECTED} matches ${dataFile}")
endfunction()
