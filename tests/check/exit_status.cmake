# Runs vantorix-check on DIR and fails unless it exits with WANT.
#   cmake -DCHECK=path -DDIR=folder -DWANT=status -P exit_status.cmake
execute_process(COMMAND ${CHECK} ${DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL WANT)
  message(FATAL_ERROR "vantorix-check ${DIR} exited with ${rc}, wanted ${WANT}\n${out}${err}")
endif()
