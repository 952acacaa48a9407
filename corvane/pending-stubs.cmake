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
  # View framework (called by the application shell)
  corvane/views/FunPageShortcutManager_stub.cpp
  corvane/views/ModifyNameDlg_stub.cpp
  corvane/views/MonitorViewManager_stub.cpp
  corvane/views/OrganizeViewDlg_stub.cpp
  corvane/views/PopupDialog_stub.cpp
  corvane/views/ShortcutIterator_stub.cpp
  corvane/views/ViewAbstractFactory_stub.cpp
  corvane/views/ViewAlarmPreviewFactory_stub.cpp
  corvane/views/ViewDevSynPlaybackFactory_stub.cpp
  corvane/views/ViewElement_stub.cpp
  corvane/views/ViewUIManagerBase_stub.cpp
  corvane/views/ViewFuncPaneFactory_stub.cpp
  corvane/views/ViewLiveFactory_stub.cpp
  corvane/views/ViewLogFactory_stub.cpp
  corvane/views/ViewPlaybackFactory_stub.cpp
  # Video display, players and audio
  corvane/display/AudioDeviceManager_stub.cpp
  corvane/display/BroadcastDlg_stub.cpp
  corvane/display/DecodeFactory_Soft_stub.cpp
  corvane/display/DecodeProc_stub.cpp
  corvane/display/EncodeProc_stub.cpp
  corvane/display/PlayerManager_stub.cpp
  corvane/display/StreamCtrlConcreteFactory_stub.cpp
  corvane/display/VideoDisplayWndManager_stub.cpp
  # Live view
  corvane/live/AppLiveAndTalkbackStreamCtrl_stub.cpp
  corvane/live/AppPTZCtrl_stub.cpp
  corvane/live/LivePreviewIterator_stub.cpp
  corvane/live/LivePreviewOPCtrl_stub.cpp
  # Playback
  corvane/playback/AppPlaybackStreamCtrl_stub.cpp
  # Synchronous playback and backup
  corvane/devsync/AppDevSynPlaybackStreamCtrl_stub.cpp
  corvane/devsync/DownLoadTaskDlg_stub.cpp
  corvane/devsync/DownloadTipsLabel_stub.cpp
  # Alarm handling
  corvane/Alarm/AlarmManager_stub.cpp
  corvane/Alarm/AlarmServerFactory_stub.cpp
  corvane/Alarm/AppNetTriggerCtrl_stub.cpp
  corvane/Alarm/InfoRealOutputViewTopWnd_stub.cpp
  # Remote device configuration
  corvane/devconfig/AppConfigCtrl_stub.cpp
  # System settings and local logs
  corvane/system/AppLogCtrl_stub.cpp
)
