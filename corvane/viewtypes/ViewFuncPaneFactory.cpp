/*
 * Builds the function pane view, whose many setup and management pages are described by one table,
 * kPages. Creating the view walks the table in order: it makes the row's widget if it has one,
 * files it in the view window under an element ID, and registers a shortcut with a command object
 * that carries the same element ID. Destroying the view walks the table again and takes the
 * commands back. The home page and the backup dialog are made outside the table's page functions.
 * The backup entry is shared by all function panes and stays registered when one of them goes.
 */
#include "corvane/viewtypes/ViewFuncPaneFactory.h"

#include "corvane/Alarm/AMMAddRemoveAlarmInSpotDlg.h"
#include "corvane/Alarm/AMMAlarmInConfigDlg.h"
#include "corvane/Alarm/AMMChangeAreaOfSensorDlg.h"
#include "corvane/Alarm/AMMRenameSensorDlg.h"
#include "corvane/Alarm/AMMSetAlarmInRelateActionDlg.h"
#include "corvane/Alarm/UpdateAlarmPreviewSetDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotImgDisplayDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotImgQualityDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotImgSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmSysDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionDetectionDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZCruiseSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZPresetSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZProtocolSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZTrackSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupSysDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotVideoLossDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotVideoLossSysDlg.h"
#include "corvane/devconfig/DeviceAlarmInTriggerAndScheduleConfigDlg.h"
#include "corvane/devconfig/DeviceAlarmOutputConfigDlg.h"
#include "corvane/devconfig/DeviceBaseConfigDlg.h"
#include "corvane/devconfig/DeviceDDNSConfigDlg.h"
#include "corvane/devconfig/DeviceDiskInfoViewDlg.h"
#include "corvane/devconfig/DeviceEmailConfigDlg.h"
#include "corvane/devconfig/DeviceExceptionAlarmConfigDlg.h"
#include "corvane/devconfig/DeviceModifyNetworkConfigDlg.h"
#include "corvane/devconfig/DeviceModifyTimeConfigDlg.h"
#include "corvane/devconfig/DeviceUserManageDlg.h"
#include "corvane/devconfig/DeviceViewLogDlg.h"
#include "corvane/devices/AddAreaDlg.h"
#include "corvane/devices/AddDeviceDlg.h"
#include "corvane/devices/AreaBodyDlg.h"
#include "corvane/devices/DeviceAreaDeleteDlg.h"
#include "corvane/devices/DeviceBodyDlg.h"
#include "corvane/devices/DeviceChangeDlg.h"
#include "corvane/devices/DeviceDeleteDlg.h"
#include "corvane/devices/DeviceModifyAddressDlg.h"
#include "corvane/devices/DeviceModifyAreaNameDlg.h"
#include "corvane/devices/DeviceModifyDevNumDlg.h"
#include "corvane/devices/DeviceModifyNameDlg.h"
#include "corvane/devices/DeviceModifyPassword.h"
#include "corvane/devices/DeviceModifyPortDlg.h"
#include "corvane/devices/DeviceModifyStreamDlg.h"
#include "corvane/devices/DeviceModifyUserNameDlg.h"
#include "corvane/devices/DeviceMonitorSpotAddDlg.h"
#include "corvane/devices/DeviceMonitorSpotChangeAreaDlg.h"
#include "corvane/devices/DeviceMonitorSpotDeleteDlg.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/live/AddChannelGroupDlg.h"
#include "corvane/live/AddSchemeDlg.h"
#include "corvane/live/ChangeChannelGroupDlg.h"
#include "corvane/live/ChangeChannelGroupDwellTimeDlg.h"
#include "corvane/live/ChangeChannelGroupMonitorSpotDlg.h"
#include "corvane/live/ChangeChannelGroupNameDlg.h"
#include "corvane/live/ChannelGroupBodyDlg.h"
#include "corvane/live/DeleteChannelGroupDlg.h"
#include "corvane/live/SchemeBodyDlg.h"
#include "corvane/live/SchemeChangeDlg.h"
#include "corvane/live/SchemeDeleteDlg.h"
#include "corvane/live/SchemeModifGroupDlg.h"
#include "corvane/live/SchemeModifyDwellTimeDlg.h"
#include "corvane/live/SchemeModifyNameDlg.h"
#include "corvane/system/BackupCfgDlg.h"
#include "corvane/system/BackupPathSetDlg.h"
#include "corvane/system/CapturePathSetDlg.h"
#include "corvane/system/LogMaintainDlg.h"
#include "corvane/system/ResumeCfgDlg.h"
#include "corvane/system/SetCaptureDefaultNumberDlg.h"
#include "corvane/system/SystemConfigBodyDlg.h"
#include "corvane/system/SystemManualTriggerCmdDlg.h"
#include "corvane/system/SystemStartAndMainTainDlg.h"
#include "corvane/system/VideoFrameAndTitleDisplayDlg.h"
#include "corvane/users/AddUserDlg.h"
#include "corvane/users/ChangeUserDlg.h"
#include "corvane/users/ScheduleAddModifyDeleteDlg.h"
#include "corvane/users/ScheduleCreateDlg.h"
#include "corvane/users/ScheduleDeleteDlg.h"
#include "corvane/users/ScheduleModifyDlg.h"
#include "corvane/users/ScheduleModifyNameDlg.h"
#include "corvane/users/ScheduleModifyTimeSectionDlg.h"
#include "corvane/users/UserDeleteDlg.h"
#include "corvane/users/UserManagerBodyDlg.h"
#include "corvane/users/UserModifyDescriptDlg.h"
#include "corvane/users/UserModifyEmailDlg.h"
#include "corvane/users/UserModifyEnableRightCtrlDlg.h"
#include "corvane/users/UserModifyLockUnlockDlg.h"
#include "corvane/users/UserModifyNameDlg.h"
#include "corvane/users/UserModifyPasswordDlg.h"
#include "corvane/users/UserModifyTelephoneDlg.h"
#include "corvane/users/UserResetPasswordDlg.h"
#include "corvane/users/UserRightChangeDlg.h"
#include "corvane/users/UserRightClearDlg.h"
#include "corvane/users/UserRightDefaultDlg.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/viewtypes/PageCommands.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/FuncPanePage.h"
#include "corvane/viewtypes/LiveViewWnd.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"

namespace {

// All 64 bits set, so the mask contains any right bit there is. The account rows use it, except
// the password change row 0x102008, whose mask is 0.
const unsigned long long kAll = ~0ull;
// Must equal the shortcut ID of the home row, which the table spells out as a number. If they
// differed, the home row would get no widget, since its page function is null, and the view would
// get no default page.
const unsigned int kHomePage = 0x102084;
// Must equal the shortcut ID of the table's backup row. The test against it keeps that row out of
// the unregistering loop; with a mismatch its static command object would be handed to delete.
const unsigned int kBackupPage = 0x10208c;
// Element ID of the view's top widget. No row of kPages may use the same value, as both are filed
// in the same view window; the table's first element is 0x6002.
const unsigned int kTopWidget = 0x6001;

// Gives the table a plain function pointer for a page class, so that the table is constant data
// and no widget exists until a row is walked. It fits classes that can be constructed from a
// parent widget alone.
template <class W>
QWidget* page(QWidget* parent)
{
    // The parent owns the page by Qt's rules and deletes it along with itself, so no code here
    // deletes a page.
    return new W(parent);
}

// The counterpart of page for command classes. Each call makes a new object, so that two function
// panes never share a command and each can delete its own.
template <class C>
CExeShortcutCmdObject* command()
{
    return new C;
}

// The backup page's one entry serves every function pane and outlives them (no pane takes it
// back): its command is the program's own object, not one made per pane.
CExeShortcutCmdObject* backupCommand()
{
    // Made on the first call and destroyed at program exit. It must never reach a delete, which is
    // why UnRegisterAndDestoryFuncPage leaves the backup row out.
    static CFuncPageBackupByTime cmd;
    return &cmd;
}

// One shortcut of the function pane together with the page it leads to. The rows are filled by
// position, so a change in the order of the fields has to be made in each row too. Two rows may
// name one element, as 0x102005 and 0x10200f do with 0x7002: both shortcuts then lead to a single
// widget, which just one of the rows creates.
struct PageRow
{
    // Key of the registration, together with the view ID. The same pair is needed to take the
    // entry back, and the special rows are recognized by this value.
    unsigned int shortcutID;
    // Plain Latin-1 text, converted to a QString when the row is registered.
    const char* cmdID;
    // A resource ID, not the text shown. The text is looked up at registration, so an entry
    // carries the wording that the resources gave at that moment.
    const char* title;
    // The widget is filed in the view window under this ID and the command carries it too, which
    // is the one link between a shortcut and its page. A typo here would leave the command
    // pointing at another page or at none.
    unsigned int element;
    // Bits of the right that goes with the entry. They are registered against the system node,
    // except in the backup row, where they are registered against the channels.
    unsigned long long rightMask;
    // Null where the row's widget is made by another row, or specially (home page, backup dialog).
    QWidget* (*makePage)(QWidget* parent);
    // Must not be null, since registration calls it without a test. Except for the backup row it
    // has to return a new object, because the view deletes what it gets back.
    CExeShortcutCmdObject* (*makeCommand)();
};

// In registration order. Renaming an area and taking a camera out of one change the area tree
// like the other area tasks, so they need the same right.
const PageRow kPages[] = {
    {0x102084, "CMDID_FUNC_PANE", "IDCS_FUNCTION_PANEL_HOME", 0x6002, 0, nullptr, command<CFuncPageFuncPane>},
    {0x102004, "CMDID_CREATE_USER_ACCOUNT", "IDCS_CREATE_ACCOUNT", 0x7003, kAll, page<AddUserDlg>, command<CFuncPageCreateUser>},
    {0x102010, "CMDID_USER_RIGHT_SETUP", "IDCS_SET_ACCOUNT_PERMISSION", 0x7004, kAll, page<UserRightChangeDlg>, command<CFuncPageUserRightChange>},
    {0x102005, "CMDID_CHANGE_AND_DELETE_USER_ACCOUNT", "IDCS_CHANGE_OR_DELETE_USER", 0x7002, kAll, page<UserManagerBodyDlg>, command<CFuncPageUserManager>},
    {0x10200f, "CMDID_USER_RIGHT_SETUP_MAIN", "IDCS_SET_ACCOUNT_PERMISSION", 0x7002, kAll, nullptr, command<CFuncPageUserManager>},
    {0x102008, "CMDID_CHANGE_USER_ACCOUNT_PWD", "IDCS_CHANGE_ACCOUNT_PSW", 0x700a, 0, page<UserModifyPasswordDlg>, command<CFuncPageUserModifyPassword>},
    {0x102007, "CMDID_CHANGE_USER_ACCOUNT_NAME", "IDCS_CHANGE_ACCOUNT_NAME", 0x7009, kAll, page<UserModifyNameDlg>, command<CFuncPageUserModifyName>},
    {0x10200d, "CMDID_CHANGE_USER_ACCOUNT_PHONE", "IDCS_CHANGE_ACCOUNT_TELEPHONE", 0x700e, kAll, page<UserModifyTelephoneDlg>, command<CFuncPageUserModifyTelephone>},
    {0x10200c, "CMDID_CHANGE_USER_ACCOUNT_DESCRIPTION", "IDCS_CHANGE_ACCOUNT_DESCRIPTION", 0x700f, kAll, page<UserModifyDescriptDlg>, command<CFuncPageUserModifyDescript>},
    {0x10200b, "CMDID_CHANGE_USER_ACCOUNT_EMAIL", "IDCS_CHANGE_ACCOUNT_EMAIL", 0x700d, kAll, page<UserModifyEmailDlg>, command<CFuncPageUserModifyEmail>},
    {0x102013, "CMDID_CHANGE_USER_LOCK", "IDCS_LOCK_UNLOCK_ACCOUNT_ILLUSTRATE", 0x7011, kAll, page<UserModifyLockUnlockDlg>, command<CFuncPageUserModifyLockUnlock>},
    {0x102012, "CMDID_USER_RIGHT_CLEAR", "IDCS_CLEAR_ACCOUNT_PERMISSION", 0x7008, kAll, page<UserRightClearDlg>, command<CFuncPageUserRightClear>},
    {0x102011, "CMDID_USER_RIGHT_DEFAULT", "IDCS_RESTORE_DEFAULT_PERMISSION", 0x7007, kAll, page<UserRightDefaultDlg>, command<CFuncPageUserRightDefault>},
    {0x102014, "CMDID_CHANGE_USER_ENABLE_RIGHT", "IDCS_OPEN_OR_CLOSE_PERMISSION", 0x7010, kAll, page<UserModifyEnableRightCtrlDlg>, command<CFuncPageUserModifyEnableRightCtrl>},
    {0x102006, "CMDID_CHANGE_USER_ACCOUNT", "IDCS_CHANG_ACCOUNT_INFO", 0x7005, kAll, page<ChangeUserDlg>, command<CFuncPageChangeUser>},
    {0x10200e, "CMDID_DELETE_USER_ACCOUNT", "IDCS_DELETE_USER", 0x7006, kAll, page<UserDeleteDlg>, command<CFuncPageUserDelete>},
    {0x102009, "CMDID_RESET_USER_ACCOUNT_PWD", "IDCS_RESET_ACCOUNT_PSW", 0x700b, kAll, page<UserResetPasswordDlg>, command<CFuncPageUserDelete>},
    {0x102040, "CMDID_CHANGE_AND_DELETE_SCHEDULE", "IDCS_CHANGE_DELETE_SCHEDULE", 0xb02c, RIGHT_TYPE_DEF::SYSTEM_RIGHT_SCHEDULE_MANAGE, page<ScheduleAddModifyDeleteDlg>, command<CFuncPageScheduleAddModifyDelete>},
    {0x10203f, "CMDID_CREATE_SCHEDULE", "IDCS_CREATE_SCHEDULE", 0xb02d, RIGHT_TYPE_DEF::SYSTEM_RIGHT_SCHEDULE_MANAGE, page<ScheduleCreateDlg>, command<CFuncPageScheduleCreate>},
    {0x102041, "CMDID_CHANGE_SCHEDULE", "IDCS_CHANGE_SCHEDULE", 0xb02f, RIGHT_TYPE_DEF::SYSTEM_RIGHT_SCHEDULE_MANAGE, page<ScheduleModifyDlg>, command<CFuncPageScheduleModify>},
    {0x102044, "CMDID_DELETE_SCHEDULE", "IDCS_DELETE_SCHEDULE", 0xb02e, RIGHT_TYPE_DEF::SYSTEM_RIGHT_SCHEDULE_MANAGE, page<ScheduleDeleteDlg>, command<CFuncPageScheduleDelete>},
    {0x102042, "CMDID_CHANGE_SCHEDULE_NAME", "IDCS_CHANGE_SCHEDULE_NAME", 0xb030, RIGHT_TYPE_DEF::SYSTEM_RIGHT_SCHEDULE_MANAGE, page<ScheduleModifyNameDlg>, command<CFuncPageScheduleModifyName>},
    {0x102043, "CMDID_CHANGE_SCHEDULE_TIMESECTION", "IDCS_CHANGE_SCHEDULE_TIME", 0xb031, RIGHT_TYPE_DEF::SYSTEM_RIGHT_SCHEDULE_MANAGE, page<ScheduleModifyTimeSectionDlg>, command<CFuncPageScheduleModifyTimeSection>},
    {0x10203a, "CMDID_CHANGE_AND_DELETE_AREA", "IDCS_CREATE_MODIFY_DELETE_AREA", 0xb00d, 0, page<AreaBodyDlg>, command<CFuncPageAreaBody>},
    {0x102024, "CMDID_CHANGE_DEVICE", "IDCS_CHANGE_DEVICE_SET", 0xb004, 0, page<DeviceChangeDlg>, command<CFuncPageDeviceChange>},
    {0x102025, "CMDID_DELETE_DEVICE", "IDCS_DELETE_DEVICE", 0xb005, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, page<DeviceDeleteDlg>, command<CFuncPageDeviceDelete>},
    {0x102022, "CMDID_CHANGE_AND_DELETE_DEVICE", "IDCS_CHANGE_DELETE_DEVICE", 0xb002, 0, page<DeviceBodyDlg>, command<CFuncPageDeviceViewTopWnd>},
    {0x102023, "CMDID_CHANGE_DEVICE_LINK", "IDCS_VIEW_CHANGE_DEVICE_SET", 0xb002, 0, nullptr, command<CFuncPageDeviceViewTopWnd>},
    {0x102039, "CMDID_CREATE_AREA", "IDCS_ADD_AREA", 0xb027, RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE, page<AddAreaDlg>, command<CFuncPageCreateArea>},
    {0x102021, "CMDID_CREATE_DEVICE", "IDCS_CREATE_DEVICE", 0xb003, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, page<AddDeviceDlg>, command<CFuncPageCreateDevice>},
    {0x102028, "CMDID_CHANGE_DEVICE_ADDRESS", "IDCS_CHANGE_DEVICE_ADDRESS", 0xb017, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, page<DeviceModifyAddressDlg>, command<CFuncPageCreateDevice>},
    {0x102026, "CMDID_CHANGE_DEVICE_NAME", "IDCS_CHANGE_DEVICE_NAME", 0xb015, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, page<DeviceModifyNameDlg>, command<CFuncPageDeviceModifyName>},
    {0x102027, "CMDID_CHANGE_DEVICE_PASS", "IDCS_CHANGE_DEVICE_LOADING_PSW", 0xb016, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, page<DeviceModifyPassword>, command<CFuncPageDeviceModifyPassword>},
    {0x102029, "CMDID_CHANGE_DEVICE_PORT", "IDCS_CHANGE_DEVICE_PORT", 0xb018, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, page<DeviceModifyPortDlg>, command<CFuncPageDeviceModifyPort>},
    {0x10202c, "CMDID_CHANGE_DEVICE_SN", "IDCS_CHANGE_DEVICE_NUMBER", 0xb01b, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, page<DeviceModifyDevNumDlg>, command<CFuncPageDeviceModifyDevNum>},
    {0x10202b, "CMDID_CHANGE_DEVICE_STREAM", "IDCS_CHANGE_DEVICE_UPLOAD_BANDWIDTH", 0xb01a, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, page<DeviceModifyStreamDlg>, command<CFuncPageDeviceModifyStream>},
    {0x10202a, "CMDID_CHANGE_DEVICE_USERNAME", "IDCS_CHANGE_DEVICE_USER_NAME", 0xb019, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, page<DeviceModifyUserNameDlg>, command<CFuncPageDeviceModifyUserName>},
    {0x10202d, "CMDID_DEVICE_BASIC_CONFIG", "IDCS_DEVICE_BASIC_CONFIG", 0xb01c, 0, page<DeviceBaseConfigDlg>, command<CFuncPageDeviceBaseConfig>},
    {0x102037, "CMDID_DEVICE_DDNS_CONFIG", "IDCS_DEVICE_DDNS_SET", 0xb026, 0, page<DeviceDDNSConfigDlg>, command<CFuncPageDeviceDDNSConfig>},
    {0x102036, "CMDID_DEVICE_EMAIL_CONFIG", "IDCS_DEVICE_EMAIL_SET", 0xb025, 0, page<DeviceEmailConfigDlg>, command<CFuncPageDeviceEmailConfig>},
    {0x10202f, "CMDID_DEVICE_NETWORK_CONFIG", "IDCS_DEVICE_NETWORK_CONFIG", 0xb01e, 0, page<DeviceModifyNetworkConfigDlg>, command<CFuncPageDeviceModifyNetworkConfig>},
    {0x10202e, "CMDID_DEVICE_TIME_CONFIG", "IDCS_DEVICE_TIME_CONFIG", 0xb01d, 0, page<DeviceModifyTimeConfigDlg>, command<CFuncPageDeviceModifyTimeConfig>},
    {0x102035, "CMDID_DEVICE_USERS_MANAGE", "IDCS_DEVICE_USER_INFO_MANAMGEMENT", 0xb024, 0, page<DeviceUserManageDlg>, command<CFuncPageDeviceUserManage>},
    {0x102031, "CMDID_DEVICE_DISK_MANAGE", "IDCS_DEVICE_DISK_MANAGEMENT", 0xb020, 0, page<DeviceDiskInfoViewDlg>, command<CFuncPageDeviceDiskInfoView>},
    {0x102034, "CMDID_DEVICE_OTHER_ALARM_CONFIG", "IDCS_DEVICE_ABNORMAL_ALARM_CONFIG", 0xb023, 0, page<DeviceExceptionAlarmConfigDlg>, command<CFuncPageDeviceExceptionAlarmConfig>},
    {0x102032, "CMDID_DEVICE_ALARM_IN_CONFIG", "IDCS_DEVICE_ALARM_IN_CONFIG", 0xb021, 0, page<DeviceAlarmInTriggerAndScheduleConfigDlg>, command<CFuncPageDeviceAlarmInConfig>},
    {0x102033, "CMDID_DEVICE_ALARM_OUT_CONFIG", "IDCS_DEVICE_ALARM_OUT_CONFIG", 0xb022, 0, page<DeviceAlarmOutputConfigDlg>, command<CFuncPageDeviceAlarmOutConfig>},
    {0x102030, "CMDID_DEVICE_LOOKUP_LOG", "IDCS_VIEW_DEVICE_LOG", 0xb01f, 0, page<DeviceViewLogDlg>, command<CFuncPageDeviceViewLog>},
    {0x102047, "CMDID_MONITOR_SPOT_IMG_DISPLAY", "IDCS_MP_DISPLAY_SET", 0xb034, 0, page<DeviceMonitorSpotImgDisplayDlg>, command<CFuncPageDeviceMonitorSpotImgDisplay>},
    {0x102045, "CMDID_MONITOR_SPOT_IMG_SETUP", "IDCS_MP_IMAGE_SET", 0xb032, 0, page<DeviceMonitorSpotImgSetupDlg>, command<CFuncPageDeviceMonitorSpotImgSetup>},
    {0x102046, "CMDID_MONITOR_SPOT_IMG_QUALITY", "IDCS_MP_IMAGE_QUALITY_SET", 0xb033, 0, page<DeviceMonitorSpotImgQualityDlg>, command<CFuncPageDeviceMonitorSpotImgQuality>},
    {0x102049, "CMDID_MONITOR_SPOT_RECORD_SETUP_SYS", "IDCS_MP_RECORD_SET_SYS", 0xb036, 0, page<DeviceMonitorSpotRecordSetupSysDlg>, command<CFuncPageDeviceMonitorSpotRecordSetupSys>},
    {0x102048, "CMDID_MONITOR_SPOT_RECORD_SETUP", "IDCS_MP_RECORD_SET", 0xb035, 0, page<DeviceMonitorSpotRecordSetupDlg>, command<CFuncPageDeviceMonitorSpotRecordSetup>},
    {0x10204a, "CMDID_MONITOR_SPOT_MOTION_DETECTION", "IDCS_MOTION_DETECTION_SET", 0xb037, 0, page<DeviceMonitorSpotMotionDetectionDlg>, command<CFuncPageDeviceMonitorSpotMotionDetection>},
    {0x10204b, "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", "IDCS_MOTION_ALARM_SET", 0xb03d, 0, page<DeviceMonitorSpotMotionAlarmDlg>, command<CFuncPageDeviceMonitorSpotMotionAlarm>},
    {0x10204c, "CMDID_MONITOR_SPOT_MOTION_ALARM_SYS_SETUP", "IDCS_MOTION_SYSTEM_TRIGGER", 0xb03e, 0, page<DeviceMonitorSpotMotionAlarmSysDlg>, command<CFuncPageDeviceMonitorSpotMotionAlarmSys>},
    {0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS", "IDCS_MP_VIDEO_LOSS", 0xb041, 0, page<DeviceMonitorSpotVideoLossDlg>, command<CFuncPageDeviceMonitorSpotVideoLoss>},
    {0x102054, "CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS", "IDCS_VIDEO_LOSS_SYS", 0xb042, 0, page<DeviceMonitorSpotVideoLossSysDlg>, command<CFuncPageDeviceMonitorSpotVideoLossSys>},
    {0x10204f, "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", "IDCS_PTZ_PROTOCOL_SET", 0xb03a, 0, page<DeviceMonitorSpotPTZProtocolSetupDlg>, command<CFuncPageDeviceMonitorSpotPTZProtocolSetup>},
    {0x102050, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", "IDCS_PTZ_PRESET_POINT_SET", 0xb03f, 0, page<DeviceMonitorSpotPTZPresetSetupDlg>, command<CFuncPageDeviceMonitorSpotPTZPresetSetup>},
    {0x102051, "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", "IDCS_PTZ_CRUISE_LINE_SET", 0xb040, 0, page<DeviceMonitorSpotPTZCruiseSetupDlg>, command<CFuncPageDeviceMonitorSpotPTZCruiseSetup>},
    {0x102052, "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", "IDCS_PTZ_TRACK_SET", 0xb03b, 0, page<DeviceMonitorSpotPTZTrackSetupDlg>, command<CFuncPageDeviceMonitorSpotPTZTrackSetup>},
    {0x10203d, "CMDID_DELETE_MONITOR_SPOT_FROM_AREA", "IDCS_DEVC_DELETE_MONITOR", 0xb02b, RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE, page<DeviceMonitorSpotDeleteDlg>, command<CFuncPageDeviceMonitorSpotDelete>},
    {0x10203c, "CMDID_ADD_MONITOR_SPOT_TO_AREA", "IDCS_ADD_REMOVE_MP_IN_AREA", 0xb02a, RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE, page<DeviceMonitorSpotAddDlg>, command<CFuncPageDeviceMonitorSpotAdd>},
    {0x102056, "CMDID_MONITOR_SPOT_CHANGE_AREA", "IDCS_CHANGE_MP_AREA", 0xb043, RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE, page<DeviceMonitorSpotChangeAreaDlg>, command<CFuncPageDeviceMonitorSpotChangeArea>},
    {0x10203e, "CMDID_DELETE_AREA", "IDCS_DELETE_AREA", 0xb028, RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE, page<DeviceAreaDeleteDlg>, command<CFuncPageDeviceAreaDelete>},
    {0x10203b, "CMDID_CHANGE_AREA_NAME", "IDCS_CHANGE_AREA_NAME", 0xb029, RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE, page<DeviceModifyAreaNameDlg>, command<CFuncPageDeviceModifyAreaName>},
    {0x102015, "CMDID_SYSTEM_BASIC_SETUP", "IDCS_BASIC_CONFIG", 0xc002, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<SystemConfigBodyDlg>, command<CFuncPageBackupCfg>},
    {0x10201c, "CMDID_EXPORT_SYSTEM_CONFIG", "IDCS_BACKUP_SYSTEM_CONFIG_DATA", 0xc004, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<BackupCfgDlg>, command<CFuncPageBackupCfg>},
    {0x10201d, "CMDID_IMPORT_SYSTEM_CONFIG", "IDCS_RESTORE_SYSTEM", 0xc005, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<ResumeCfgDlg>, command<CFuncPageResumeCfg>},
    {0x102016, "CMDID_SNAP_PIC_SETUP", "IDCS_SET_DEFAULT_NUMBER_OF_SNAP", 0xc00a, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<SetCaptureDefaultNumberDlg>, command<CFuncPageSetCaptureDefaultNumber>},
    {0x102020, "CMDID_MANUAL_TRIGGER_CMD_SETUP", "IDCS_MANUALLY_TRIGGER_ALARM_OUT", 0xc00e, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<SystemManualTriggerCmdDlg>, command<CFuncPageSystemManualTriggerCmd>},
    {0x10201b, "CMDID_VIDEO_DISPLAY_TITLE_SETUP", "IDCS_SET_VIDEO_DISPLAY_TITLE", 0xc003, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<VideoFrameAndTitleDisplayDlg>, command<CFuncPageVideoFrameAndTitleDisplay>},
    {0x102057, "CMDID_CREATE_CAMERA_GROUP", "IDCS_ADD_CHANNEL_GROUP", 0xb007, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<AddChannelGroupDlg>, command<CFuncPageAddChannelGroup>},
    {0x10205e, "CMDID_CREATE_CAMERA_SCHEME", "IDCS_CREATE_GROUP_DWELL_SCHEME", 0xb00f, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<AddSchemeDlg>, command<CFuncPageAddScheme>},
    {0x102058, "CMDID_CHANGE_AND_DELETE_CAMERA_GROUP", "IDCS_CHANGE_DELETE_MP_GROUP", 0xb006, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<ChannelGroupBodyDlg>, command<CFuncPageChannelGroupBody>},
    {0x10205f, "CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME", "IDCS_CHANGE_DELETE_GROUP_DWELL_TIME", 0xb00e, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<SchemeBodyDlg>, command<CFuncPageSchemeBody>},
    {0x102059, "CMDID_CHANGE_CAMERA_GROUP", "IDCS_CHANGE_MP_GROUP", 0xb008, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<ChangeChannelGroupDlg>, command<CFuncPageChangeChannelGroup>},
    {0x102060, "CMDID_CHANGE_CAMERA_SCHEME", "IDCS_CHANGE_GROUP_DWELL_SCHEME", 0xb011, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<SchemeChangeDlg>, command<CFuncPageSchemeChange>},
    {0x102061, "CMDID_CHANGE_CAMERA_SCHEME_NAME", "IDCS_CHANGE_GROUP_DWELL_SCHEME_NAME", 0xb012, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<SchemeModifyNameDlg>, command<CFuncPageSchemeModifyName>},
    {0x102062, "CMDID_CHNAGE_CAMERA_SCHEME_DWELL_TIME", "IDCS_CHANGE_GROUP_DWELL_SCHEME_TIME", 0xb013, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<SchemeModifyDwellTimeDlg>, command<CFuncPageSchemeModifyDwellTime>},
    {0x102063, "CMDID_CHNAGE_CAMERA_SCHEME_GROUP", "IDCS_CHANGE_SCHEME_GROUP", 0xb014, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<SchemeModifGroupDlg>, command<CFuncPageSchemeModifGroup>},
    {0x102064, "CMDID_DELETE_CAMERA_SCHEME", "IDCS_DELETE_GROUP_DWELL_SCHEME", 0xb010, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<SchemeDeleteDlg>, command<CFuncPageSchemeDeleteDlg>},
    {0x10205a, "CMDID_CHANGE_CAMERA_GROUP_NAME", "IDCS_CHANGE_MP_NAME", 0xb009, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<ChangeChannelGroupNameDlg>, command<CFuncPageChangeChannelGroupName>},
    {0x10205c, "CMDID_CHANGE_CAMERA_GROUP_DWELL_TIME", "IDCS_CHANGE_MP_GROUP_DWELL_TIME", 0xb00c, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<ChangeChannelGroupDwellTimeDlg>, command<CFuncPageChangeChannelGroupDwellTime>},
    {0x10205d, "CMDID_CHANGE_CAMERA_GOURP_MONITOR_SPOT", "IDCS_ADD_OR_REMOVE_MP_FROM_GROUP", 0xb00b, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<ChangeChannelGroupMonitorSpotDlg>, command<CFuncPageChangeChannelGroupMonitorSpot>},
    {0x10205b, "CMDID_DELETE_CAMERA_GROUP", "IDCS_DELETE_MP_GROUP", 0xb00a, RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX, page<DeleteChannelGroupDlg>, command<CFuncPageDeleteChannelGroup>},
    {0x10201e, "CMDID_AUTO_STARTUP_AND_LOGIN_SETUP", "IDCS_SET_AUTO_STARTUP_AND_LOGIN", 0xc006, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, nullptr, command<CFuncPageSystemStartAndMainTain>},
    {0x10201f, "CMDID_OS_SYSTEM_MAINTAIN", "IDCS_OPERATE_SYSTEM_MAINTENANCE", 0xc006, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<SystemStartAndMainTainDlg>, command<CFuncPageSystemStartAndMainTain>},
    {0x102018, "CMDID_BACKUP_PATH_SETUP", "IDCS_BACKUP_FILE_PATH", 0xc00b, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<BackupPathSetDlg>, command<CFuncPageBackupPathSet>},
    {0x102017, "CMDID_SNAP_PIC_PATH_SETUP", "IDCS_SET_DEFAULT_PATH_OF_SNAP", 0xc00d, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<CapturePathSetDlg>, command<CFuncPageCapturePathSet>},
    {0x102085, "CMDID_CHANGE_ALARM_IN_CONFIG", "IDCS_VIEW_CHANGE_SENSOR_SET", 0xd002, RIGHT_TYPE_DEF::SYSTEM_RIGHT_ALARM_MANAGE, page<AMMAlarmInConfigDlg>, command<CFuncPageAMMAlarmInConfig>},
    {0x102002, "CMDID_ALARM_PREVIEW_SETUP", "IDCS_CHANG_ALARM_PREVIEW_SETTINGS", 0xc007, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<UpdateAlarmPreviewSetDlg>, command<CFuncPageUpdateAlarmPreviewSet>},
    {0x102088, "CMDID_ADD_REMOVE_ALARM_IN_SPOT", "IDCS_ADD_REMOVE_ALARMIN_IN_AREA", 0xd004, RIGHT_TYPE_DEF::SYSTEM_RIGHT_ALARM_MANAGE, page<AMMAddRemoveAlarmInSpotDlg>, command<CFuncPageAMMAddRemoveAlarmInSpot>},
    {0x102087, "CMDID_CHANGE_ALARM_IN_SPOT_NAME", "IDCS_CHANGE_NAME", 0xd003, RIGHT_TYPE_DEF::SYSTEM_RIGHT_ALARM_MANAGE, page<AMMRenameSensorDlg>, command<CFuncPageAMMRenameSensor>},
    {0x10208a, "CMDID_SET_ALARM_IN_RELATE_ACTION", "IDCS_SET_ALARM_TRGGER", 0xd006, RIGHT_TYPE_DEF::SYSTEM_RIGHT_ALARM_MANAGE, page<AMMSetAlarmInRelateActionDlg>, command<CFuncPageAMMSetAlarmInRelateAction>},
    {0x10208b, "CMDID_CHANGE_AREA_OF_SENSOR", "IDCS_CHANGE_AREA_OF_SENSOR", 0xd007, RIGHT_TYPE_DEF::SYSTEM_RIGHT_ALARM_MANAGE, page<AMMChangeAreaOfSensorDlg>, command<CFuncPageAMMChangeAreaOfSensor>},
    {0x10207f, "CMDID_LOG_MAINTAIN_SET", "IDCS_LOG_MAINTENANCE", 0xc009, RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG, page<LogMaintainDlg>, command<CFuncPageLogMaintain>},
    {0x10208c, "CMDID_BACKUP_BYTIME", "IDCS_BACKUP_RECORD", 0xf000, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_BACKUP, nullptr, backupCommand},
};

} // namespace

CViewFuncPaneFactory::CViewFuncPaneFactory() = default;
CViewFuncPaneFactory::~CViewFuncPaneFactory() = default;

// Builds the view from the outside in: window, top widget, then the pages, which need both. The
// window is handed out through viewWnd, whose former value is overwritten without being deleted,
// so the caller should pass a pointer that owns nothing. There is no failure path, and the result
// is true.
bool CViewFuncPaneFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd, QWidget* parent)
{
    viewWnd = new CFuncPaneViewWnd(viewID);
    auto* top = new CViewTopWidget(parent, viewID);
    // The window gets the top widget twice, once as its top window and once as an ordinary
    // element, so that it can also be looked up by ID.
    viewWnd->SetViewTopWnd(top);
    viewWnd->AddElementToViewWnd(kTopWidget, top);
    // The top widget goes in as the parent of the table's pages and as the container to which they
    // are added.
    CreateAndRegisterFuncPage(viewID, viewWnd, top);
    return true;
}

// The registrations go first, while the view still exists, so that no shortcut is left that names
// an element of a destroyed window. The unregistering needs just the view ID and does not touch
// viewWnd.
void CViewFuncPaneFactory::DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& viewWnd)
{
    UnRegisterAndDestoryFuncPage(viewID);
    CViewAbstractFactory::DestroyViewUI(viewID, viewWnd);
}

// The control is a CNULLOPCtrl, unlike the specific controls of the playback and preview
// factories. The caller receives it as a raw pointer and gives it back through DestroyOPCtrl.
CViewOPCtrlBase* CViewFuncPaneFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CNULLOPCtrl(viewID);
}

void CViewFuncPaneFactory::DestroyOPCtrl(CViewOPCtrlBase*& control)
{
    // A null control is accepted, because deleting null does nothing. Clearing the caller's
    // pointer afterwards keeps it from being deleted twice.
    delete control;
    control = nullptr;
}

// Carries out the table for one view. Each row passes through the same stages: find or make its
// widget, file it, settle the group, then register a new command. A row without a widget skips the
// filing but is still registered, so a second shortcut to an existing page costs one table row.
void CViewFuncPaneFactory::CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* viewWnd, QWidget* topWidget)
{
    // The cast is unchecked, so topWidget must really be a CViewTopWidget, as the one from
    // CreateViewUI is. It is needed for AddPage, which a plain QWidget does not have.
    auto* top = static_cast<CViewTopWidget*>(topWidget);
    CFunPageShortcutManager* registry = CFunPageShortcutManager::Instance();
    // The order of the rows is the order in which pages are added and shortcuts registered. A row
    // may come before the one that makes its widget: 0x10201e is registered with element 0xc006
    // before row 0x10201f creates that page. This works because registration stores the element ID
    // and not the widget.
    for (const PageRow& row : kPages) {
        const bool backup = row.shortcutID == kBackupPage;
        // Stays null for a row whose page is made by another row. The filing below is then
        // skipped, so the element is not overwritten with null.
        QWidget* widget = nullptr;
        // The home page also needs the view ID, which the one-argument page functions cannot pass
        // on, so it is created here. The backup dialog is a single instance for the whole program
        // and is fetched, not made.
        if (row.shortcutID == kHomePage)
            widget = new CFuncPanePage(topWidget, viewID);
        else if (backup)
            widget = PBBackupByTime::Instance();
        else if (row.makePage)
            widget = row.makePage(topWidget);
        if (widget) {
            // In Qt a child that was hidden explicitly stays hidden when its parent is shown.
            // Without this line the pages would all appear, one over the other, as soon as the top
            // widget does.
            widget->setVisible(false);
            // The backup dialog is filed too, in each function pane's window, although its
            // shortcut is registered once. Its command can therefore find element 0xf000 in
            // whichever pane it is used.
            viewWnd->AddElementToViewWnd(row.element, widget);
            // The parentless backup dialog is no page of the view: a resize of the top widget
            // would move it over the screen.
            if (!backup)
                top->AddPage(widget);
        }
        // A view's own shortcuts are grouped under its ID, and the backup entry goes to group 0.
        // For a view with ID 7 the home row is registered under 7 and the backup row under 0, so
        // destroying view 7 does not concern the backup entry.
        const unsigned int group = backup ? 0 : viewID;
        // One backup entry for every function pane, also a recreated one.
        if (backup && CShortcutIterator(row.shortcutID).HasItem())
            continue;
        // Made after the test for an existing backup entry, so no command object is created that
        // would not be registered.
        CExeShortcutCmdObject* cmd = row.makeCommand();
        // Both fields are set before the registry gets the command. The element ID comes from the
        // row, so rows that share a page yield separate commands with equal element IDs.
        cmd->m_elementID = row.element;
        // The group and not the view ID: the shared backup command gets 0 and is tied to no single
        // pane, which matters because it outlives the pane that registered it.
        cmd->m_viewID = group;
        // The backup right is a channel's: the page opens when one channel grants it.
        registry->RegisterShortcut(row.shortcutID, QString::fromLatin1(row.cmdID),
                                   LANGUAGE_SRC_GetResourceString(row.title), cmd, row.rightMask, group,
                                   backup ? CFunPageShortcutManager::RightNode::AnyChannel
                                          : CFunPageShortcutManager::RightNode::System);
        // The default page is set once the home shortcut has been registered, so the group already
        // contains the ID it refers to.
        if (row.shortcutID == kHomePage)
            registry->SetGroupDefaultPage(viewID, kHomePage);
    }
}

// Undoes the registrations of one view by walking the same table with the same view ID. The
// widgets are left alone; they go with the view's top widget, except for the backup dialog, which
// has no parent and remains.
void CViewFuncPaneFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    CFunPageShortcutManager* registry = CFunPageShortcutManager::Instance();
    for (const PageRow& row : kPages) {
        // Other function panes may still use the backup entry, and its command is a static object
        // that must not be deleted. It also sits in group 0, not in this view's group.
        if (row.shortcutID == kBackupPage)
            continue;
        // Declared inside the loop, so each row starts from null. Declared outside, it could still
        // hold the command deleted for the previous row if the registry returned nothing, and that
        // object would be deleted again.
        CExeShortcutCmdObject* cmd = nullptr;
        registry->UnRegisterShortcut(row.shortcutID, viewID, cmd);
        // The registry hands the command back through the reference, and this deletes the object
        // that the row's makeCommand created. With null it does nothing.
        delete cmd;
    }
}
