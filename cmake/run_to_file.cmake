# Runs a program and writes its standard output to a file, failing when the
# program fails: a redirection that needs no shell.
#   cmake -DPROGRAM=<exe> -DARGS=<a;b> -DOUTPUT=<file> -P run_to_file.cmake
# Ninja makes an output's folder before the command runs; the Makefile
# generators do not.
get_filename_component(outputDir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${outputDir}")
execute_process(COMMAND "${PROGRAM}" ${ARGS}
  OUTPUT_FILE "${OUTPUT}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} ${ARGS} failed: ${status}")
endif()
