# cmake -DSOURCE=<shipped FuncPaneCfg.xml> -DOUTPUT=<program folder's FuncPaneCfg.xml> -P MergeFuncPaneCfg.cmake
# Brings the shipped layout (function pane, task panels, system menu) beside the program. The
# program folder's resumeCfg element stays as it is, so a pending import survives a build; the
# file is written only when it changes.
file(READ "${SOURCE}" _shipped)
if(NOT EXISTS "${OUTPUT}")
  file(WRITE "${OUTPUT}" "${_shipped}")
  return()
endif()
file(READ "${OUTPUT}" _current)
# An empty element or one with an end tag; quoted values may hold ">".
set(_resume "<resumeCfg([^>\"]|\"[^\"]*\")*(/>|>([^<]|<[^/]|</[^r])*</resumeCfg>)")
string(REGEX MATCH "${_resume}" _kept "${_current}")
set(_merged "${_shipped}")
if(_kept)
  string(REGEX MATCH "${_resume}" _ours "${_shipped}")
  if(_ours)
    string(FIND "${_shipped}" "${_ours}" _at)
    string(LENGTH "${_ours}" _length)
    string(SUBSTRING "${_shipped}" 0 ${_at} _head)
    math(EXPR _tail_at "${_at} + ${_length}")
    string(SUBSTRING "${_shipped}" ${_tail_at} -1 _tail)
    set(_merged "${_head}${_kept}${_tail}")
  endif()
endif()
if(NOT _merged STREQUAL _current)
  file(WRITE "${OUTPUT}" "${_merged}")
endif()
