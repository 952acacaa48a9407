# Project helpers: one call per deliverable, test and benchmark.
include_guard(GLOBAL)

# Sources of a folder: every .cpp below it, except those under a nested folder that has its own
# CMakeLists.txt (that folder is a target of its own).
function(_korvel_folder_sources out dir)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  file(GLOB_RECURSE _lists "${dir}/*/CMakeLists.txt")
  set(_result)
  foreach(f IN LISTS _all)
    set(_skip FALSE)
    foreach(l IN LISTS _lists)
      get_filename_component(_sub "${l}" DIRECTORY)
      string(FIND "${f}" "${_sub}/" _pos)
      if(_pos EQUAL 0)
        set(_skip TRUE)
      endif()
    endforeach()
    if(NOT _skip)
      list(APPEND _result "${f}")
    endif()
  endforeach()
  set(${out} ${_result} PARENT_SCOPE)
endfunction()

function(_korvel_common target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${KORVEL_WERROR}>:-Werror>)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# korvel_add_library(<name> SHARED|STATIC|OBJECT [SOURCES ...] [DEPS ...] [PUBLIC_DEPS ...]
#                    [CORE] [CORE_QT] [OUTPUT_NAME n])
# Sources default to every .cpp of the current folder. A folder with no source yet becomes an
# INTERFACE target, so the graph shows it from the first day.
# SHARED also makes <name>_obj, an OBJECT form that tests link to reach the internals. The
# define KORVEL_BUILD_<NAME> is set while the library's own sources compile.
# CORE compiles the Qt-free core runtime into the target (each module its own build);
# CORE_QT adds the small QtCore part of the core.
function(korvel_add_library name)
  cmake_parse_arguments(A "SHARED;STATIC;OBJECT;CORE;CORE_QT" "OUTPUT_NAME" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  if(NOT A_SOURCES)
    _korvel_folder_sources(A_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  if(NOT A_SOURCES)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_DEPS} ${A_DEPS})
    return()
  endif()
  string(TOUPPER "${name}" _up)
  string(MAKE_C_IDENTIFIER "${_up}" _up)

  if(A_SHARED)
    set(_obj ${name}_obj)
    add_library(${_obj} OBJECT ${A_SOURCES})
    _korvel_common(${_obj})
    target_compile_definitions(${_obj} PUBLIC KORVEL_BUILD_${_up})
    target_link_libraries(${_obj} PUBLIC ${A_PUBLIC_DEPS} ${A_DEPS})
    if(A_CORE)
      target_link_libraries(${_obj} PUBLIC layer3_abstract_headers)
    endif()
    if(A_CORE_QT)
      target_link_libraries(${_obj} PUBLIC layer3_abstract_qt_headers)
    endif()
    add_library(${name} SHARED $<TARGET_OBJECTS:${_obj}>)
    _korvel_common(${name})
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} PRIVATE ${A_DEPS})
    if(A_CORE)
      target_link_libraries(${name} PRIVATE layer3_abstract)
      target_link_libraries(${name} PUBLIC layer3_abstract_headers)
    endif()
    if(A_CORE_QT)
      target_link_libraries(${name} PRIVATE layer3_abstract_qt)
    endif()
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  else()
    if(A_OBJECT)
      add_library(${name} OBJECT ${A_SOURCES})
    else()
      add_library(${name} STATIC ${A_SOURCES})
    endif()
    _korvel_common(${name})
    target_compile_definitions(${name} PUBLIC KORVEL_BUILD_${_up})
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} ${A_DEPS})
    if(A_CORE)
      target_link_libraries(${name} PUBLIC layer3_abstract_headers)
    endif()
  endif()
  if(A_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
endfunction()

# korvel_add_test(<name> SOURCES ... [DEPS ...] [CORE] [LABEL l] [NO_MAIN])
# A GoogleTest program; each test case becomes one CTest test (found when CTest runs it), run with
# QT_QPA_PLATFORM=offscreen. A test that needs other variables sets them itself: the discovered
# tests take one value per property.
# CORE links the Qt-free core runtime objects into the test.
function(korvel_add_test name)
  cmake_parse_arguments(A "CORE;NO_MAIN" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE -Wall -Wextra $<$<BOOL:${KORVEL_WERROR}>:-Werror>)
  if(A_NO_MAIN)
    target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock Threads::Threads)
  else()
    target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  endif()
  if(A_CORE)
    target_link_libraries(${name} PRIVATE layer3_abstract)
  endif()
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/test-bin"
    BUILD_RPATH "${CMAKE_BINARY_DIR}/bin")
  target_compile_definitions(${name} PRIVATE
    KORVEL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    KORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVEL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set(_props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(A_LABEL)
    list(APPEND _props LABELS "${A_LABEL}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/test-bin"
    PROPERTIES ${_props}
    DISCOVERY_TIMEOUT 30)
endfunction()

# korvel_add_bench(<name> SOURCES ... [DEPS ...] [CORE] [ARGS ...])
# A Google Benchmark program; CTest runs it once briefly so it never rots (with ARGS in place of
# the brief Google Benchmark run, for a program with its own short mode).
function(korvel_add_bench name)
  cmake_parse_arguments(A "CORE" "" "SOURCES;DEPS;ARGS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE -Wall -Wextra $<$<BOOL:${KORVEL_WERROR}>:-Werror>)
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark Threads::Threads)
  if(A_CORE)
    target_link_libraries(${name} PRIVATE layer3_abstract)
  endif()
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench-bin"
    BUILD_RPATH "${CMAKE_BINARY_DIR}/bin")
  if(NOT A_ARGS)
    set(A_ARGS --benchmark_min_time=0.01)
  endif()
  add_test(NAME bench.${name} COMMAND ${name} ${A_ARGS})
  set_tests_properties(bench.${name} PROPERTIES LABELS bench)
endfunction()

# korvel_add_fuzz(<name> SOURCES ... [DEPS ...] [RUNS n])
# A libFuzzer target; built only in the clang fuzz build (KORVEL_FUZZ), where CTest runs it for a
# bounded number of inputs.
function(korvel_add_fuzz name)
  cmake_parse_arguments(A "" "RUNS" "SOURCES;DEPS" ${ARGN})
  if(NOT KORVEL_FUZZ)
    return()
  endif()
  if(NOT A_RUNS)
    set(A_RUNS 100000)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -g -O1)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz-bin")
  add_test(NAME fuzz.${name} COMMAND ${name} -runs=${A_RUNS} -seed=1 -max_len=4096 -rss_limit_mb=2048)
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endfunction()
