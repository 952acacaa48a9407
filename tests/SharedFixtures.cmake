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
