# Creates the database file from the schema when it is missing; an existing file is never
# touched. Arguments: -DSQLITE3=<sqlite3 program> -DSCHEMA=<sql file> -DOUTPUT=<db file>
if(EXISTS "${OUTPUT}")
  return()
endif()
get_filename_component(_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${_dir}")
string(RANDOM LENGTH 8 _tag)
set(_tmp "${OUTPUT}.${_tag}.tmp")
file(REMOVE "${_tmp}")
# Made private before the schema goes in.
file(TOUCH "${_tmp}")
file(CHMOD "${_tmp}" PERMISSIONS OWNER_READ OWNER_WRITE)
execute_process(COMMAND "${SQLITE3}" -bail "${_tmp}"
  INPUT_FILE "${SCHEMA}" RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  file(REMOVE "${_tmp}")
  message(FATAL_ERROR "Creating ${OUTPUT} failed: ${_err}")
endif()
if(EXISTS "${OUTPUT}")
  file(REMOVE "${_tmp}")
else()
  file(RENAME "${_tmp}" "${OUTPUT}")
endif()
