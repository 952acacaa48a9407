# Project helpers: one call per deliverable, test and benchmark.
include_guard(GLOBAL)

# The prefix of every CTest entry's command: scripts/test-env.sh runs the entry with a home, XDG
# folders and a TMPDIR of its own, made empty for each run. An entry added with add_test() names
# its programs as $<TARGET_FILE:...> after it; tests/scripts checks that every entry has it.
get_filename_component(KORVEL_TEST_ENV_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/../scripts/test-env.sh" ABSOLUTE)
set(KORVEL_TEST_ENV sh "${KORVEL_TEST_ENV_SCRIPT}")
# A network namespace of the entry's own, for the road entries that run side by side.
get_filename_component(KORVEL_OWN_NET_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/../scripts/own-net.sh" ABSOLUTE)
set(KORVEL_OWN_NET sh "${KORVEL_OWN_NET_SCRIPT}")
# X11 entries run on a virtual X server of their own that takes a free display number itself
# (scripts/xvfb-run.sh, given xvfb-run's arguments); without Xvfb there are no X11 entries.
find_program(KORVEL_XVFB_SERVER Xvfb)
if(KORVEL_XVFB_SERVER)
  get_filename_component(KORVEL_XVFB_RUN "${CMAKE_CURRENT_LIST_DIR}/../scripts/xvfb-run.sh" ABSOLUTE)
endif()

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

# Precompiled headers. A donor target builds each header once and every target of its kind reuses
# it (REUSE_FROM). A donor carries no definitions of its own: a reuser may add definitions that the
# headers never name, but must not lack one the header was built with.
set(KORVEL_PCH_STD <algorithm> <atomic> <chrono> <condition_variable> <cstdint> <cstring>
  <functional> <map> <memory> <mutex> <set> <string> <thread> <vector>)
set(KORVEL_PCH_QT <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDateTime> <QtCore/QDir>
  <QtCore/QEvent> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QList> <QtCore/QObject>
  <QtCore/QRegularExpression> <QtCore/QSettings> <QtCore/QString> <QtCore/QStringList>
  <QtCore/QThread> <QtCore/QTimer> <QtGui/QImage> <QtGui/QKeyEvent> <QtGui/QMouseEvent>
  <QtGui/QPainter> <QtGui/QPixmap> <QtWidgets/QApplication> <QtWidgets/QCheckBox>
  <QtWidgets/QComboBox> <QtWidgets/QDialog> <QtWidgets/QFrame> <QtWidgets/QHBoxLayout>
  <QtWidgets/QHeaderView> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMenu>
  <QtWidgets/QPushButton> <QtWidgets/QTreeWidget> <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>)
set(KORVEL_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)
option(KORVEL_PCH "Precompiled headers for the Qt folders and the tests" ON)

# Whether a target that links the given ones sees, through their usage requirements, a target
# whose name matches <regex> (private and link-only dependencies do not pass on their flags).
function(_korvel_links out regex)
  set(_todo ${ARGN})
  set(_seen)
  set(_found FALSE)
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    if(_t MATCHES "${regex}")
      set(_found TRUE)
      break()
    endif()
    if(NOT TARGET ${_t})
      continue()
    endif()
    get_target_property(_imp ${_t} IMPORTED)
    if(_imp)
      continue()
    endif()
    get_target_property(_il ${_t} INTERFACE_LINK_LIBRARIES)
    if(NOT _il)
      continue()
    endif()
    foreach(_d IN LISTS _il)
      if(_d MATCHES "^[A-Za-z0-9_:.+-]+$")
        list(APPEND _todo ${_d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# The donors, made once at the top of the tree so that they see only the tree-wide options:
# "lib_qt" for the Qt folders of the program, "test" for GoogleTest programs without Qt and
# "test_qt" for those with Qt Widgets. A target of another mix builds without one.
function(korvel_pch_donors)
  if(NOT KORVEL_PCH)
    return()
  endif()
  foreach(kind lib_qt test test_qt)
    set(_src "${CMAKE_BINARY_DIR}/pch/${kind}.cpp")
    if(NOT EXISTS "${_src}")
      file(WRITE "${_src}" "// Builds the precompiled header of its kind.\n")
    endif()
    set(_name korvel_pch_${kind})
    add_library(${_name} OBJECT "${_src}")
    target_compile_options(${_name} PRIVATE -Wall -Wextra $<$<BOOL:${KORVEL_WERROR}>:-Werror>)
    if(kind STREQUAL "lib_qt")
      _korvel_common(${_name})
      target_link_libraries(${_name} PRIVATE Qt5::Widgets)
      target_precompile_headers(${_name} PRIVATE ${KORVEL_PCH_STD} ${KORVEL_PCH_QT})
    elseif(kind STREQUAL "test")
      target_compile_options(${_name} PRIVATE ${KORVEL_TEST_OPT})
      target_link_libraries(${_name} PRIVATE GTest::gtest GTest::gmock)
      target_precompile_headers(${_name} PRIVATE ${KORVEL_PCH_STD} ${KORVEL_PCH_GTEST})
    else()
      target_compile_options(${_name} PRIVATE ${KORVEL_TEST_OPT})
      target_link_libraries(${_name} PRIVATE GTest::gtest GTest::gmock Qt5::Widgets)
      target_precompile_headers(${_name} PRIVATE ${KORVEL_PCH_STD} ${KORVEL_PCH_GTEST} ${KORVEL_PCH_QT})
    endif()
  endforeach()
endfunction()

# A target whose own options end up differing from its donor's (a library it links later adds
# -fPIC, say) reads the headers themselves: GCC then says so, which is no error.
function(_korvel_pch_fallback target)
  target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
endfunction()

# A library of the program reuses the Qt header when it links Qt Widgets and has several sources.
function(_korvel_lib_pch target)
  if(NOT TARGET korvel_pch_lib_qt)
    return()
  endif()
  get_target_property(_srcs ${target} SOURCES)
  list(FILTER _srcs INCLUDE REGEX "\\.cpp$")
  list(LENGTH _srcs _n)
  if(_n LESS 3)
    return()
  endif()
  _korvel_links(_widgets "^Qt5::Widgets$" ${ARGN})
  if(_widgets)
    target_precompile_headers(${target} REUSE_FROM korvel_pch_lib_qt)
    _korvel_pch_fallback(${target})
  endif()
endfunction()

# A test program (or its shared support objects) takes the test options and the header of its mix.
function(_korvel_test_flags target)
  target_compile_options(${target} PRIVATE ${KORVEL_TEST_OPT})
  if(NOT TARGET korvel_pch_test)
    return()
  endif()
  _korvel_links(_widgets "^Qt5::Widgets$" ${ARGN})
  _korvel_links(_qt "^Qt5::" ${ARGN})
  if(_widgets)
    target_precompile_headers(${target} REUSE_FROM korvel_pch_test_qt)
    _korvel_pch_fallback(${target})
  elseif(NOT _qt)
    target_precompile_headers(${target} REUSE_FROM korvel_pch_test)
    _korvel_pch_fallback(${target})
  endif()
endfunction()

# Test programs are built for quick building: light optimisation and line tables only. The code
# under test keeps the build type's flags. Instrumented, the test sources are most of the build's
# compile time, and without optimisation they compile in half of it.
if(KORVEL_SANITIZE)
  set(KORVEL_TEST_OPT -O0 -g1)
  # Instrumented, a benchmark only shows that its road runs; its figures mean nothing there.
  set(KORVEL_BENCH_OPT -O0)
else()
  set(KORVEL_TEST_OPT -O1 -g1)
  set(KORVEL_BENCH_OPT "")
endif()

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
    _korvel_lib_pch(${_obj} ${A_PUBLIC_DEPS} ${A_DEPS})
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
    _korvel_lib_pch(${name} ${A_PUBLIC_DEPS} ${A_DEPS})
  endif()
  if(A_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
endfunction()

# korvel_add_test(<name> SOURCES ... [DEPS ...] [CORE] [LABEL l] [NO_MAIN])
# A GoogleTest program; each test case becomes one CTest test (found when CTest runs it), or the
# whole program one (KORVEL_TEST_WHOLE_PROGRAMS), run with QT_QPA_PLATFORM=offscreen. A test that
# needs other variables sets them itself: the discovered tests take one value per property.
# CORE links the Qt-free core runtime objects into the test.
# The folders a test reads, as definitions.
function(_korvel_test_dirs target)
  target_compile_definitions(${target} PRIVATE
    KORVEL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    KORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVEL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()

# korvel_add_test_support(<name> SOURCES ... [DEPS ...])
# Fixture sources that several test programs of a folder share, compiled once as an OBJECT
# library; a test lists <name> among its DEPS.
function(korvel_add_test_support name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${A_SOURCES})
  target_compile_options(${name} PRIVATE -Wall -Wextra $<$<BOOL:${KORVEL_WERROR}>:-Werror>)
  target_link_libraries(${name} PUBLIC ${A_DEPS} GTest::gtest GTest::gmock Threads::Threads)
  _korvel_test_flags(${name} ${A_DEPS})
  _korvel_test_dirs(${name})
endfunction()

# Fixture sources that test, screenshot and bench programs of several folders share, each compiled
# once as an OBJECT library. A folder calls korvel_fixture(<name>...) before its programs list
# $<TARGET_OBJECTS:<name>> among their sources; the first folder to ask makes the library. The
# fixtures read no define of the folder that makes them, and their programs bring the libraries
# they link against.
function(korvel_fixture)
  set(_t "${PROJECT_SOURCE_DIR}/tests")
  foreach(name IN LISTS ARGN)
    if(TARGET ${name})
      continue()
    endif()
    if(name STREQUAL "pack_fixture")
      korvel_add_test_support(${name} SOURCES "${_t}/tandrel/PackFixture.cpp" DEPS layer3_abstract_headers)
    elseif(name STREQUAL "playback_nodes")
      korvel_add_test_support(${name} SOURCES "${_t}/corvane/playback/PlaybackNodes.cpp"
        DEPS layer3_abstract_headers)
    elseif(name STREQUAL "display_test_main")
      korvel_add_test_support(${name} SOURCES "${_t}/corvane/display/DisplayTestMain.cpp" DEPS Qt5::Widgets)
    elseif(name STREQUAL "registry_fixture")
      korvel_add_test_support(${name} SOURCES "${_t}/corvane/views/RegistryFixture.cpp"
        DEPS Qt5::Widgets Qt5::Xml layer3_abstract_headers layer3_abstract_qt_headers)
    else()
      message(FATAL_ERROR "korvel_fixture: no shared fixture named ${name}")
    endif()
  endforeach()
endfunction()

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
  _korvel_test_flags(${name} ${A_DEPS})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/test-bin"
    BUILD_RPATH "${CMAKE_BINARY_DIR}/bin")
  _korvel_test_dirs(${name})
  set(_props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(A_LABEL)
    list(APPEND _props LABELS "${A_LABEL}")
  endif()
  korvel_discover_tests(${name} PROPERTIES ${_props})
endfunction()

# korvel_discover_tests(<program> [SUFFIX s] PROPERTIES ...): the CTest entries of a GoogleTest
# program: one per case, found when CTest runs it, or with KORVEL_TEST_WHOLE_PROGRAMS one entry
# <program><s> that runs every case in one process. That entry has no skip expression: a case
# skipped among failing ones must not make the program's failure a skip.
function(korvel_discover_tests name)
  cmake_parse_arguments(A "" "SUFFIX" "PROPERTIES" ${ARGN})
  if(KORVEL_TEST_WHOLE_PROGRAMS)
    add_test(NAME ${name}${A_SUFFIX} COMMAND ${KORVEL_TEST_ENV} $<TARGET_FILE:${name}>)
    set_tests_properties(${name}${A_SUFFIX} PROPERTIES WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/test-bin" ${A_PROPERTIES})
  else()
    # The listing and each case run through the same prefix.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${KORVEL_TEST_ENV}")
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      TEST_SUFFIX "${A_SUFFIX}"
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/test-bin"
      PROPERTIES ${A_PROPERTIES}
      DISCOVERY_TIMEOUT 30)
  endif()
endfunction()

# korvel_add_bench(<name> SOURCES ... [DEPS ...] [CORE] [ARGS ...])
# A Google Benchmark program; CTest runs it once briefly so it never rots (with ARGS in place of
# the brief Google Benchmark run, for a program with its own short mode).
function(korvel_add_bench name)
  cmake_parse_arguments(A "CORE" "" "SOURCES;DEPS;ARGS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE -Wall -Wextra $<$<BOOL:${KORVEL_WERROR}>:-Werror> ${KORVEL_BENCH_OPT})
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
  add_test(NAME bench.${name} COMMAND ${KORVEL_TEST_ENV} $<TARGET_FILE:${name}> ${A_ARGS})
  set_tests_properties(bench.${name} PROPERTIES LABELS bench)
endfunction()

# korvel_add_fuzz(<name> SOURCES ... [DEPS ...] [RUNS n] [DICT file] [MIN_COV n])
# A libFuzzer target; built only in the clang fuzz build (KORVEL_FUZZ), where CTest runs it for a
# bounded number of inputs from its seeds (tests/fuzz/corpus/<name>/ and the generated ones under
# fuzz-seeds/<name>/), with the dictionary when given. Undefined behaviour ends the run. The run
# fails below MIN_COV covered edges; its final figures go to fuzz-stats/<name>.txt.
function(korvel_add_fuzz name)
  cmake_parse_arguments(A "" "RUNS;DICT;MIN_COV" "SOURCES;DEPS" ${ARGN})
  if(NOT KORVEL_FUZZ)
    return()
  endif()
  if(NOT A_RUNS)
    set(A_RUNS 100000)
  endif()
  # UbsanHalt.cpp makes a finding of undefined behaviour end the run.
  add_executable(${name} ${A_SOURCES} "${PROJECT_SOURCE_DIR}/tests/fuzz/UbsanHalt.cpp")
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -g -O1)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz-bin")
  if(TARGET fuzz_seed_corpus)
    add_dependencies(${name} fuzz_seed_corpus)
  endif()
  add_test(NAME fuzz.${name} COMMAND ${KORVEL_TEST_ENV} ${CMAKE_COMMAND}
    -DFUZZER=$<TARGET_FILE:${name}> -DNAME=${name} -DRUNS=${A_RUNS}
    -DREPO_SEEDS=${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name} -DGEN_SEEDS=${CMAKE_BINARY_DIR}/fuzz-seeds/${name}
    -DWORK=${CMAKE_BINARY_DIR}/fuzz-work/${name} -DSTATS=${CMAKE_BINARY_DIR}/fuzz-stats/${name}.txt
    -DDICT=${A_DICT} -DMIN_COV=${A_MIN_COV}
    -P ${PROJECT_SOURCE_DIR}/tests/fuzz/RunFuzz.cmake)
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endfunction()

# korvel_moc_headers(<target>): runs moc on every header of the current folder, so that classes
# whose sources are named otherwise (stubs) are still found. Nothing for an INTERFACE target.
function(korvel_moc_headers target)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  file(GLOB _headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  target_sources(${target} PRIVATE ${_headers})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# korvel_add_road(<name> PEER <sources> TEST <source> [PEER_DEPS ...] [LABEL <label>] [CASES ...]
# [TIMEOUT <s>]): a road test through the program's own start. <name>_peer runs ShellMain with a
# driver; <name>_tests serves the devices, runs the peer from a temporary program folder (its path
# in <NAME>_PEER) and is run by CTest under xvfb-run as <name>_x11_<case> for each case (en and zh
# unless CASES names others), with the GoogleTest filter */<case>. Pictures go to build/screenshots/.
function(korvel_add_road name)
  cmake_parse_arguments(A "" "TEST;LABEL;TIMEOUT" "PEER;PEER_DEPS;CASES" ${ARGN})
  if(NOT A_CASES)
    set(A_CASES en zh)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_executable(${name}_peer ${A_PEER})
  _korvel_common(${name}_peer)
  target_link_libraries(${name}_peer PRIVATE corvane_all corvane_skin layer3_abstract layer3_abstract_qt Qt5::Test
    ${A_PEER_DEPS})
  set_target_properties(${name}_peer PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/test-bin"
    BUILD_RPATH "${CMAKE_BINARY_DIR}/bin")
  find_program(KORVEL_XVFB_RUN xvfb-run)
  if(NOT KORVEL_XVFB_RUN)
    return()
  endif()
  add_executable(${name}_tests ${A_TEST})
  target_compile_options(${name}_tests PRIVATE -Wall -Wextra $<$<BOOL:${KORVEL_WERROR}>:-Werror>)
  target_link_libraries(${name}_tests PRIVATE demoseedlib devsimlib lexora layer3_abstract layer3_abstract_qt
    Qt5::Network GTest::gtest GTest::gtest_main Threads::Threads)
  _korvel_test_flags(${name}_tests demoseedlib devsimlib lexora)
  set_target_properties(${name}_tests PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/test-bin"
    BUILD_RPATH "${CMAKE_BINARY_DIR}/bin")
  string(TOUPPER "${name}_PEER" _peer_macro)
  target_compile_definitions(${name}_tests PRIVATE KORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVEL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots" ${_peer_macro}="$<TARGET_FILE:${name}_peer>")
  add_dependencies(${name}_tests ${name}_peer)
  foreach(_lang ${A_CASES})
    # Road entries run side by side, each on its own X server and in its own network namespace.
    # With no times of an earlier run, the longest entries start first (COST), so that they are
    # not left to the end of a fresh run.
    add_test(NAME ${name}_x11_${_lang} COMMAND ${KORVEL_TEST_ENV} ${KORVEL_OWN_NET} ${KORVEL_XVFB_RUN}
      -s "-screen 0 1920x1080x24" $<TARGET_FILE:${name}_tests> --gtest_filter=*/${_lang})
    set_tests_properties(${name}_x11_${_lang} PROPERTIES TIMEOUT ${A_TIMEOUT}
      COST ${A_TIMEOUT} WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/test-bin")
    if(A_LABEL)
      set_tests_properties(${name}_x11_${_lang} PROPERTIES LABELS ${A_LABEL})
    endif()
  endforeach()
endfunction()
