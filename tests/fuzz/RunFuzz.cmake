# cmake -DFUZZER=<program> -DNAME=<target> -DRUNS=<n> -DREPO_SEEDS=<folder> -DGEN_SEEDS=<folder>
#       -DWORK=<folder> -DSTATS=<file> [-DDICT=<file>] [-DMIN_COV=<n>] -P RunFuzz.cmake
# One bounded fuzz run: a fresh working corpus (where new inputs and any reproducer go) on top of
# the seed folders, the longest seed as the length limit (at least 4096), undefined behaviour as a
# failure. Prints the run and writes its final figures to STATS; fails on a finding, a non-zero
# exit, or fewer covered edges than MIN_COV.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
get_filename_component(_stats_dir "${STATS}" DIRECTORY)
file(MAKE_DIRECTORY "${_stats_dir}")
file(REMOVE "${STATS}")

set(_dirs "${WORK}")
set(_max_len 4096)
set(_seeds 0)
foreach(_dir IN ITEMS "${REPO_SEEDS}" "${GEN_SEEDS}")
  if(IS_DIRECTORY "${_dir}")
    list(APPEND _dirs "${_dir}")
    file(GLOB _files LIST_DIRECTORIES false "${_dir}/*")
    foreach(_file IN LISTS _files)
      file(SIZE "${_file}" _size)
      math(EXPR _seeds "${_seeds} + 1")
      if(_size GREATER _max_len)
        set(_max_len ${_size})
      endif()
    endforeach()
  endif()
endforeach()

set(_args -runs=${RUNS} -seed=1 -max_len=${_max_len} -rss_limit_mb=2048 -print_final_stats=1
  "-artifact_prefix=${WORK}/")
if(DICT)
  list(APPEND _args "-dict=${DICT}")
endif()
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
# Without the allocation stacks of every malloc (the Qt libraries are not instrumented, and their
# stacks fill the sanitizer's store) the runs are several times faster; a report still gives the
# stack of the bad access. Rerun a reproducer with ASAN_OPTIONS=malloc_context_size=30 for the rest.
if(NOT DEFINED ENV{ASAN_OPTIONS})
  set(ENV{ASAN_OPTIONS} "malloc_context_size=0")
endif()
message(STATUS "${NAME}: ${_seeds} seeds, max_len ${_max_len}")
execute_process(COMMAND "${FUZZER}" ${_args} ${_dirs}
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
message("${_out}")

string(REGEX MATCH "DONE +cov: ([0-9]+) ft: ([0-9]+)" _done "${_out}")
set(_cov "${CMAKE_MATCH_1}")
set(_ft "${CMAKE_MATCH_2}")
string(REGEX MATCH "stat::number_of_executed_units: ([0-9]+)" _units "${_out}")
set(_execs "${CMAKE_MATCH_1}")
string(REGEX MATCH "stat::average_exec_per_sec: +([0-9]+)" _speed "${_out}")
set(_per_second "${CMAKE_MATCH_1}")
# libFuzzer counts whole seconds: a run under one second shows 0.
if(_per_second STREQUAL "0")
  set(_per_second "over ${_execs}")
endif()
set(_line "${NAME}: ${_execs} inputs, cov: ${_cov} ft: ${_ft}, ${_per_second} exec/s, ${_seeds} seeds, max_len ${_max_len}")
file(GLOB _found LIST_DIRECTORIES false "${WORK}/crash-*" "${WORK}/leak-*" "${WORK}/timeout-*" "${WORK}/oom-*")
foreach(_file IN LISTS _found)
  string(APPEND _line "\n  finding: ${_file}")
endforeach()
file(WRITE "${STATS}" "${_line}\n")
message("${_line}")

if(NOT _rc STREQUAL "0")
  message(FATAL_ERROR "${NAME} failed (exit ${_rc})")
endif()
if(_found)
  message(FATAL_ERROR "${NAME} left a reproducer")
endif()
if(NOT _done)
  message(FATAL_ERROR "${NAME}: no final figures")
endif()
if(MIN_COV AND _cov LESS MIN_COV)
  message(FATAL_ERROR "${NAME} covered ${_cov} edges, fewer than ${MIN_COV}: the seeds no longer reach the parser")
endif()
