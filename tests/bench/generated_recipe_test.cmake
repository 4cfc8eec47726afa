# Runs the recipe generator on a few kinds, sizes and seeds and compares the
# SHA-256 of each file with the one recorded here.
set(cases
  "config 64 1 0348a1ae8914d180c90f6748c9ffa5883a803e3db245a9d5bb174fd91f42d328"
  "config 256 7 9104c031e3de000523d0364f1a8b06cce3d3c69cbe2ef042210dfd48841c5bba"
  "recipe 64 1 767db20252e2ebf9cf7150d3abcdd63f718d2b6c0ad6fa0949f2e6fc8fb5fe96")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE " " ";" fields "${case}")
  list(GET fields 0 kind)
  list(GET fields 1 kib)
  list(GET fields 2 seed)
  list(GET fields 3 expected)
  set(file "${WORK_DIR}/generated-${kind}-${kib}-${seed}.yaml")
  execute_process(COMMAND "${GENERATOR}" ${kind} "${file}" ${kib} ${seed} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(APPEND failures "${kind} ${kib} KiB seed ${seed}: the generator failed (${status})\n")
    continue()
  endif()
  file(SHA256 "${file}" actual)
  if(NOT actual STREQUAL expected)
    string(APPEND failures "${kind} ${kib} KiB seed ${seed}: SHA-256 ${actual}, expected ${expected}\n")
  endif()
  file(REMOVE "${file}")
endforeach()
if(failures)
  message(FATAL_ERROR "generated recipes differ from the recorded bytes:\n${failures}")
endif()
