# cmake -DGROFF=... -DPAGE=... -P lint.cmake: fails on any groff warning.
execute_process(COMMAND ${GROFF} -t -ww -z -man ${PAGE}
  RESULT_VARIABLE status ERROR_VARIABLE warnings OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE}:\n${warnings}")
endif()
