# cmake -DPROGRAM=<screenshot program> -DFOLDER=<scratch folder> -P HelpCheck.cmake
# The program, given --help alone and after an output folder, exits 0 with its usage on stdout
# and leaves the scratch folder it runs in empty.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
foreach(_args "--help" "out;--help")
  execute_process(COMMAND "${PROGRAM}" ${_args} WORKING_DIRECTORY "${FOLDER}"
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 60)
  if(NOT _rc STREQUAL "0")
    message(FATAL_ERROR "${PROGRAM} ${_args}: exit ${_rc}\n${_out}${_err}")
  endif()
  if(NOT _out MATCHES "^usage: ")
    message(FATAL_ERROR "${PROGRAM} ${_args}: no usage on stdout\n${_out}${_err}")
  endif()
  file(GLOB _left LIST_DIRECTORIES true "${FOLDER}/*" "${FOLDER}/.*")
  if(_left)
    message(FATAL_ERROR "${PROGRAM} ${_args} wrote ${_left}")
  endif()
endforeach()
file(REMOVE_RECURSE "${FOLDER}")
