# Stubs that stand in for subsystems still to be built; each is replaced by the issue that
# builds its subsystem. Listed here so that a check can find what is still pending.
set(KORVEL_PENDING_STUBS
  # Stand-in pages (tools/gen_stub_pages.py writes this block)
  corvane/channelconfig/DeviceMonitorSpotPTZCruiseSetupDlg_stub.cpp
  corvane/channelconfig/DeviceMonitorSpotPTZPresetSetupDlg_stub.cpp
  corvane/channelconfig/DeviceMonitorSpotPTZProtocolSetupDlg_stub.cpp
  corvane/channelconfig/DeviceMonitorSpotPTZTrackSetupDlg_stub.cpp
  # End of the stand-in pages
)
