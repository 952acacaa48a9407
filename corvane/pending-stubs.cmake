# Stubs that stand in for subsystems still to be built; each is replaced by the issue that
# builds its subsystem. Listed here so that a check can find what is still pending.
set(KORVEL_PENDING_STUBS
  # Synchronous playback and backup
  corvane/devsync/AppDevSynPlaybackStreamCtrl_stub.cpp
  corvane/devsync/DevSynPlaybackOPCtrl_stub.cpp
  corvane/devsync/DevSynPlaybackIterator_stub.cpp
  corvane/devsync/DevSynPBViewTopWnd_stub.cpp
  corvane/devsync/DevSynPBVideoDisplay_stub.cpp
  # System settings and local logs
  corvane/system/LocalLogViewTopWnd_stub.cpp
  # Stand-in pages (tools/gen_stub_pages.py writes this block)
  corvane/channelconfig/DeviceMonitorSpotImgDisplayDlg_stub.cpp
  corvane/channelconfig/DeviceMonitorSpotMotionAlarmSysDlg_stub.cpp
  corvane/channelconfig/DeviceMonitorSpotMotionDetectionDlg_stub.cpp
  corvane/channelconfig/DeviceMonitorSpotRecordSetupSysDlg_stub.cpp
  corvane/channelconfig/DeviceMonitorSpotVideoLossSysDlg_stub.cpp
  corvane/devconfig/DeviceAlarmInTriggerAndScheduleConfigDlg_stub.cpp
  corvane/devconfig/DeviceAlarmOutputConfigDlg_stub.cpp
  corvane/devconfig/DeviceEmailConfigDlg_stub.cpp
  corvane/devconfig/DeviceExceptionAlarmConfigDlg_stub.cpp
  corvane/devconfig/DeviceUserManageDlg_stub.cpp
  corvane/system/LogMaintainDlg_stub.cpp
  # End of the stand-in pages
)
