# Stubs that stand in for subsystems still to be built; each is replaced by the issue that
# builds its subsystem. Listed here so that a check can find what is still pending.
set(KORVEL_PENDING_STUBS
  # View framework and function pages
  corvane/views/FuncPageViewLayerWidget_stub.cpp
  corvane/views/FuncPageWorkLayerWidget_stub.cpp
  corvane/views/TaskViewBase_stub.cpp
  corvane/views/TitleViewBase_stub.cpp
  corvane/views/TitleLineViewBase_stub.cpp
  # Device management
  corvane/devices/NodeInfoHelper_stub.cpp
)
