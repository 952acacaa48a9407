// The command objects of the function pages that only run, show and hide their page; each becomes
// the class CFuncPage<name>. CFuncPageFuncPane and CFuncPageBackupByTime have their own orders.
#pragma once

// Calls the macro given as X once per page name, in the order listed, so one list can feed
// declarations, definitions or registrations that must stay in step. The calls stand side by side
// with only spaces between them, so X has to bring its own semicolon or comma. With X(name)
// defined as "class CFuncPage##name;", the entry AddScheme yields "class CFuncPageAddScheme;".
// Each name must therefore be usable inside an identifier and appear once, or a definition made
// from it would be repeated. Every line except the last must end in its backslash, and a line
// comment inside the list would swallow the names after it.
#define KORVEL_FUNC_PAGE_COMMANDS(X)                                                                          \
    X(AMMAddRemoveAlarmInSpot) X(AMMAlarmInConfig) X(AMMChangeAreaOfSensor) X(AMMRenameSensor)                 \
    X(AMMSetAlarmInRelateAction) X(AddChannelGroup) X(AddScheme) X(AlarmPreview) X(AreaBody) X(BackupCfg)      \
    X(BackupPathSet) X(CapturePathSet) X(ChangeChannelGroup) X(ChangeChannelGroupDwellTime)                    \
    X(ChangeChannelGroupMonitorSpot) X(ChangeChannelGroupName) X(ChangeUser) X(ChannelGroupBody) X(CreateArea) \
    X(CreateDevice) X(CreateUser) X(DeleteChannelGroup) X(DevSynPlaybackViewTopWnd) X(DeviceAlarmInConfig)     \
    X(DeviceAlarmOutConfig) X(DeviceAreaDelete) X(DeviceBaseConfig) X(DeviceChange) X(DeviceDDNSConfig)        \
    X(DeviceDelete) X(DeviceDiskInfoView) X(DeviceEmailConfig) X(DeviceExceptionAlarmConfig)                   \
    X(DeviceModifyAreaName) X(DeviceModifyDevNum) X(DeviceModifyName) X(DeviceModifyNetworkConfig)             \
    X(DeviceModifyPassword) X(DeviceModifyPort) X(DeviceModifyStream) X(DeviceModifyTimeConfig)                \
    X(DeviceModifyUserName) X(DeviceMonitorSpotAdd) X(DeviceMonitorSpotChangeArea) X(DeviceMonitorSpotDelete)  \
    X(DeviceMonitorSpotImgDisplay) X(DeviceMonitorSpotImgQuality) X(DeviceMonitorSpotImgSetup)                 \
    X(DeviceMonitorSpotMotionAlarm) X(DeviceMonitorSpotMotionAlarmSys) X(DeviceMonitorSpotMotionDetection)     \
    X(DeviceMonitorSpotPTZCruiseSetup) X(DeviceMonitorSpotPTZPresetSetup) X(DeviceMonitorSpotPTZProtocolSetup) \
    X(DeviceMonitorSpotPTZTrackSetup) X(DeviceMonitorSpotRecordSetup) X(DeviceMonitorSpotRecordSetupSys)       \
    X(DeviceMonitorSpotVideoLoss) X(DeviceMonitorSpotVideoLossSys) X(DeviceUserManage) X(DeviceViewLog)        \
    X(DeviceViewTopWnd) X(LocalLogView) X(LogMaintain) X(NetPreview) X(PlaybackViewTopWnd) X(ResumeCfg)        \
    X(ScheduleAddModifyDelete) X(ScheduleCreate) X(ScheduleDelete) X(ScheduleModify) X(ScheduleModifyName)     \
    X(ScheduleModifyTimeSection) X(SchemeBody) X(SchemeChange) X(SchemeDeleteDlg) X(SchemeModifGroup)          \
    X(SchemeModifyDwellTime) X(SchemeModifyName) X(SetCaptureDefaultNumber) X(SystemManualTriggerCmd)          \
    X(SystemStartAndMainTain) X(UpdateAlarmPreviewSet) X(UserDelete) X(UserManager) X(UserModifyDescript)      \
    X(UserModifyEmail) X(UserModifyEnableRightCtrl) X(UserModifyLockUnlock) X(UserModifyName)                  \
    X(UserModifyPassword) X(UserModifyTelephone) X(UserRightChange) X(UserRightClear) X(UserRightDefault)      \
    X(VideoFrameAndTitleDisplay)
