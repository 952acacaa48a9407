// Plain records of the device configuration document's items.
#pragma once

#include <QString>

#include <cstdint>

#include <list>
#include <map>
#include <set>

namespace XML_DEVICE_INFO {

// The day keys of weekly schedules; index 0 is Sunday.
extern const QString WeekVec[7];

// One entry of a choice list.
struct _ID_VALUE_ {
    int id = 0;
    QString text;
    bool operator==(const _ID_VALUE_& o) const { return id == o.id && text == o.text; }
};
typedef std::list<_ID_VALUE_> IdValueList;

struct _DEV_BUZZER_INFO_ {
    QString switch_text;
    int hold_time_sel = 0;
    IdValueList hold_time_list;
};

struct _TIME_SERVER_INFO_ {
    bool sync = false;
    int max_len = 0;
    QString server;
    QString char_encode;
};

struct _VERSION_INFO_ {
    QString sn;
    QString hardwarever;
    QString mcuver;
    QString kernelver;
    QString firmwarever;
    QString buildate;
};

// One point of the week mode of daylight saving time.
struct _WEEK_MODE_TIME_ {
    int month = 0;
    int week = 0;
    int day = 0;
    bool hourmode = false;
    QString hour = QStringLiteral("01:00:00");
};

struct _DAYLIGHT_SAVING_TIME_ {
    bool enable = false;
    bool weekmode_sel = false;
    int time_offset_minute = 0;
    bool has_weekmode = false;
    bool has_daymode = false;
    _WEEK_MODE_TIME_ week_begin;
    _WEEK_MODE_TIME_ week_end;
    QString day_begin_time = QStringLiteral("01-01 00:00:00");
    QString day_end_time = QStringLiteral("01-01 00:00:00");
    IdValueList week_list;
    IdValueList time_offset_list;
};

// One e-mail receiver.
struct _RECEIVER_INFO_ {
    int id = 0;
    QString name;
    QString email_addr;
};

// One armed span of a day, verbatim.
struct _TIME_SECTION_INFO_ {
    QString strStartTime;
    QString strEndTime;
};
// Day key ("sun" ... "sat") to its spans.
typedef std::map<QString, std::list<_TIME_SECTION_INFO_>> ScheduleMap;

// The e-mail linkage of an alarm.
struct _EMAIL_TRIGGER_INFO_ {
    bool bEnable = false;
    bool bAppendInfo = false;
    bool bAttachment = false;
    int nTitleMaxLen = 0;
    QString strTitle;
    int nContextMaxLen = 0;
    QString strContext;
    std::list<_RECEIVER_INFO_> listReceiver;
    std::list<int> listEmailID;
};

// One PTZ action type a channel offers.
struct _PTZ_TRIGGER_TYPE_ {
    int nCount = 0;
    int nID = 0;
    QString strName;
};

// The PTZ action an alarm sets off on one channel.
struct _PTZ_TRIGGER_INFO_ {
    int nIndex = -1;
    int nSel = -1;
    bool bEnable = false;
    int nNumber = 0;
    std::map<int, _PTZ_TRIGGER_TYPE_> mapType;
};
typedef std::map<int, _PTZ_TRIGGER_INFO_> PtzTriggerMap;

// The channel-name stamp.
struct _OSD_STAMP_INFO_ {
    bool show = false;
    int x = 0;
    int y = 0;
    int xMax = 0;
    int xMin = 0;
    int yMax = 0;
    int yMin = 0;
};

// The time stamp.
struct _TIME_STAMP_INFO_ : _OSD_STAMP_INFO_ {
    QString sel;
    IdValueList choices;
};

// A channel's motion detection.
struct _MOTION_DETECTION_INFO_ {
    int nWidth = 0;
    int nHeight = 0;
    int nBitWidth = 0;
    int nSensitivity = 0;
    int nSensitivityMax = 0;
    int nSensitivityMin = 0;
    std::list<uint32_t> listArea;
};

// A channel's motion alarm linkage.
struct _MOTION_ALARM_INFO_ {
    bool bSwitch = false;
    QString strBuzzer;
    QString strAlarmOutMask;
    uint64_t nRecordMask = 0;
    bool bBigViewSingleSel = false;
    QString strBigViewMask;
    QString strHoldTimeSel;
    IdValueList listHoldTime;
    ScheduleMap mapSchedule;
    _EMAIL_TRIGGER_INFO_ stEmailTrigger;
    PtzTriggerMap mapPTZTrigger;
};

// A channel's video-loss linkage.
struct _VIDEO_LOSS_INFO_ {
    QString strSwitch;
    QString strBuzzer;
    QString strSms;
    bool bEmail = false;
    bool bBigViewSingleSel = false;
    QString strBigViewMask;
    QString strAlarmOutMask;
    PtzTriggerMap mapPTZTrigger;
};

// A channel's recording settings.
struct _RECORD_INFO_ {
    QString strSwitch;
    QString strAudio;
    int nPreTimeSel = 0;
    QString strSaveTimeSel;
    QString strPostTimeSel;
    IdValueList listSaveTime;
    IdValueList listPreTime;
    IdValueList listPostTime;
};

// The PTZ protocol block of a channel.
struct _PTZ_PRO_CONFIG_ {
    QString strSwitch;
    int nProtocolSel = 0;
    int nBaudrateSel = 0;
    int nAddressMax = 0;
    int nAddressMin = 0;
    int nAddress = 0;
    IdValueList listProtocol;
    IdValueList listBaudrate;
};

struct _PRESET_ITEM_ {
    int nIndex = 0;
    bool bSwitch = false;
    QString strSwitch;
    QString strName;
};

struct _PRESET_INFO_ {
    int nMaxCount = 0;
    int nNameMaxLen = 0;
    QString strCharEncode;
    bool bFixedCount = false;
    bool bNameReadOnly = false;
    std::list<_PRESET_ITEM_> listPreset;
};

struct _CRUISE_POINT_ITEM_ {
    int nPresetIndex = 0;
    int nDwellSpeed = 0;
    int nDwellTime = 0;
};

struct _CRUISE_ITEM_ {
    int nIndex = 0;
    QString strName;
    std::list<_CRUISE_POINT_ITEM_> listPoint;
};

struct _CRUISE_CONFIG_ {
    bool bFixedCount = false;
    bool bNameReadOnly = false;
    int nCruisePointMaxCount = 0;
    int nCruiseMaxCount = 0;
    int nNameMaxLen = 0;
    int nDwellSpeedMax = 0;
    int nDwellSpeedMin = 0;
    QString strCharEncode;
    std::list<_CRUISE_ITEM_> listCruise;
    IdValueList listDwellTime;
};

// One right that the device defines.
struct _RIGHT_ITEM_ {
    int id = 0;
    QString name;
    bool ch_right = false;
    // Level ID to whether a new user of that level holds the right.
    std::map<int64_t, signed char> level_defaults;
};

// One right of one user; bit i of the mask is the channel with index i.
struct _USER_ITEM_RIGHT_ {
    int64_t id = 0;
    uint64_t chmask = 0;
    bool granted = false;
};

// One device user.
struct _USER_ITEM_INFO_ {
    int64_t id = 0;
    bool bind = false;
    QString mac;
    QString name;
    QString password;
    int level = 0;
    std::map<int64_t, _USER_ITEM_RIGHT_> right;
};

struct _USER_INFO_ {
    int user_max_num = 0;
    int name_max_len = 0;
    int pwd_max_len = 0;
    QString char_encode;
    IdValueList level_list;
    std::list<_RIGHT_ITEM_> user_right;
    std::map<int, _USER_ITEM_INFO_> userlist;
    // Users of the reply that the caller removed; only these are written as deletions.
    std::set<int> removed;
};

struct _NETWORK_INFO_ {
    int http_port_max = 0;
    int http_port_min = 0;
    int http_port = 0;
    int server_port_max = 0;
    int server_port_min = 0;
    int server_port = 0;
    QString dns1;
    QString dns2;
    bool dhcp = false;
    QString ipaddr;
    QString submask;
    QString gateway;
};

struct _DDNS_PROTOCOL_INFO_ {
    int id = 0;
    QString name;
    bool support_username = false;
    bool support_password = false;
    bool support_serveraddr = false;
    bool support_domain = false;
    bool support_serverport = false;
};

struct _DDNS_INFO_ {
    bool enable = false;
    bool server_port_present = false;
    int protocol_sel = 0;
    int server_addr_max_len = 0;
    QString server_addr;
    int password_max_len = 0;
    QString password;
    int username_max_len = 0;
    QString username;
    int domain_max_len = 0;
    QString domain;
    int server_port_max = 0;
    int server_port_min = 0;
    int server_port = 0;
    std::list<_DDNS_PROTOCOL_INFO_> protocols;
};

struct _EMAIL_INFO_ {
    int smtp_addr_max_len = 0;
    QString smtp_addr;
    int smtp_port_max = 0;
    int smtp_port_min = 0;
    int smtp_port = 0;
    int security_sel = 0;
    IdValueList security_list;
    QString attachment;
    QString authentication;
    int username_max_len = 0;
    QString username;
    int password_max_len = 0;
    QString password;
    int from_email_max_len = 0;
    QString from_email;
    bool noname = false;
    int name_max_len = 0;
    int email_addr_max_len = 0;
    int max_count = 0;
    std::map<int, _RECEIVER_INFO_> receivers;
};

// One alarm input; sms_on and name_readonly are filled by the vehicle sensor item only.
struct _SENSOR_INFO_ {
    bool switch_on = false;
    bool sms_on = false;
    bool name_readonly = false;
    int index = 0;
    int name_max_len = 0;
    QString buzzer;
    QString sms;
    QString name;
    int type_sel = 0;
    uint64_t record_mask = 0;
    bool big_view_single_sel = false;
    QString big_view_mask;
    QString hold_time_sel;
    QString alarmout_mask;
    IdValueList type_list;
    IdValueList hold_time_list;
    ScheduleMap schedule;
    _EMAIL_TRIGGER_INFO_ email_trigger;
    PtzTriggerMap ptz_trigger;
};

struct _ALARM_OUT_INFO_ {
    QString name;
    QString char_encode;
    int name_max_len = 0;
    int hold_time_sel = 0;
    int count = 0;
    IdValueList hold_time_list;
};

// The linkage of one exception alarm.
struct _OTHER_ALARM_INFO_ {
    QString buzzer;
    QString alarmout_mask;
    QString email;
};

struct _DISK_INFO_ {
    QString type;
    QString totalspace_m;
    QString freespace_m;
    QString status;
    QString property;
    QString ownedby;
};

// Mobile network settings.
struct _3GNET_INFO_ {
    bool switch_on = false;
    int type_sel = 0;
    IdValueList type_list;
    int connectpoint_max_len = 0;
    QString connectpoint;
    int apn_max_len = 0;
    QString apn;
    int username_max_len = 0;
    QString username;
    int password_max_len = 0;
    QString password;
};

struct _WIFI_INFO_ {
    bool switch_on = false;
    int authmode_sel = 0;
    int encryptype_sel = 0;
    int channel_sel = 0;
    bool dhcp = false;
    QString ipaddr;
    QString submask;
    QString gateway;
    QString dns;
    QString mac;
    int ssid_max_len = 0;
    QString ssid;
    int password_max_len = 0;
    QString password;
    IdValueList authmode_list;
    IdValueList encryptype_list;
    IdValueList channel_list;
};

// One network of the Wi-Fi list.
struct _WIFI_ITEM_INFO_ {
    QString channel;
    QString ssid;
    int authmode_id = 0;
    QString authmode;
    int encryptype_id = 0;
    QString encryptype;
    QString signal;
    QString connect;
};

// Platform server.
struct _SERVER_INFO_ {
    bool sn_readonly = false;
    QString switch_text;
    int addr_max_len = 0;
    QString addr;
    int port_max = 0;
    int port_min = 0;
    uint32_t port = 0;
    int sn_max_len = 0;
    uint32_t sn = 0;
};

// One list of extra switching times.
struct _ADVANCED_INFO_ {
    int max_num = 0;
    bool switch_on = false;
    std::list<QString> times;
};

// Power on and off.
struct _OFF_ON_INFO_ {
    bool off_time_switch_on = false;
    bool on_time_switch_on = false;
    bool enable_press_enter_off = false;
    int acc_off_delay_sel = 0;
    int acc_on_delay_sel = 0;
    QString off_time;
    QString on_time;
    IdValueList acc_off_delay_list;
    IdValueList acc_on_delay_list;
    _ADVANCED_INFO_ advance_off_time;
    _ADVANCED_INFO_ advance_on_time;
};

// Vehicle information; every text travels as base64.
struct _CAR_INFO_ {
    int driver_max_len = 0;
    QString driver;
    int car_number_max_len = 0;
    QString car_number;
    int company_max_len = 0;
    QString company;
    int property1_max_len = 0;
    QString property1;
    int property2_max_len = 0;
    QString property2;
};

// One receiver or one entry of the vehicle message item.
struct _CAR_MSG_CODE_INFO_ {
    int id = 0;
    bool enable = false;
    QString value;
    QString value_end;
};

struct _CAR_MSG_INFO_ {
    int country_code_max_len = 0;
    uint32_t country_code = 0;
    int type_sel = 0;
    int receiver_max_num = 0;
    int name_max_num = 0;
    bool show_msg = false;
    IdValueList type_list;
    std::list<_CAR_MSG_CODE_INFO_> receiver_list;
    std::list<_CAR_MSG_CODE_INFO_> name_list;
};

struct _CAR_SPEED_TYPE_ITEM_ {
    int hold_time_sel = 0;
    bool switch_on = false;
    bool big_view_single_sel = false;
    bool email_on = false;
    bool buzzer_on = false;
    bool sms_on = false;
    int value_max = 0;
    int value_min = 0;
    uint32_t value = 0;
    uint64_t record_mask = 0;
    QString alarm_name;
    QString big_view_mask;
    QString alarmout_mask;
    PtzTriggerMap ptz_trigger;
    IdValueList hold_time_list;
};

// Key 0 is the high-speed alarm, key 1 the low-speed alarm.
struct _CAR_SPEED_INFO_ {
    int unit_sel = 0;
    int source_sel = 0;
    IdValueList source_list;
    IdValueList unit_list;
    std::map<int, _CAR_SPEED_TYPE_ITEM_> alarm_items;
};

struct _CAR_ACCE_AXIS_ITEM_ {
    bool switch_on = false;
    bool big_view_single_sel = false;
    bool email_on = false;
    bool sms_on = false;
    bool buzzer_on = false;
    int axis_index = 0;
    int hold_time_sel = 0;
    int detect_level_sel = 0;
    uint64_t record_mask = 0;
    QString axis_name;
    QString big_view_mask;
    QString alarmout_mask;
    IdValueList hold_time_list;
    IdValueList detect_level_list;
    PtzTriggerMap ptz_trigger;
};

struct _CAR_ACCE_INFO_ {
    int vertical_direction_sel = 0;
    IdValueList vertical_direction_list;
    _CAR_ACCE_AXIS_ITEM_ axes[3];
};

struct _TEMP_UNIT_INFO_ {
    int id = 0;
    QString text;
    int l_min = 0;
    int l_max = 0;
    int h_min = 0;
    int h_max = 0;
};

struct _CAR_TEMP_TYPE_ITEM_ {
    bool switch_on = false;
    bool buzzer_on = false;
    bool email_on = false;
    bool sms_on = false;
    int hold_time_sel = 0;
    QString temperature;
    QString alarmout_mask;
    IdValueList hold_time_list;
};

struct _CAR_TEMP_INFO_ {
    int unit_sel = 0;
    std::list<_TEMP_UNIT_INFO_> unit_list;
    _CAR_TEMP_TYPE_ITEM_ alarm_items[2];
};

// The picture of one channel.
struct _IMG_INFO_ {
    int brightness_default = 0;
    int brightness_max = 0;
    int brightness = 0;
    int contrast_default = 0;
    int contrast_max = 0;
    int contrast = 0;
    int saturation_default = 0;
    int saturation_max = 0;
    int saturation = 0;
    int hue_default = 0;
    int hue_max = 0;
    int hue = 0;
};

// One resolution offered for a stream.
struct _RESOLUTION_INFO_ {
    int id = 0;
    QString name;
    IdValueList rates;
    IdValueList bitrates;
};

// One stream of a channel as read.
struct _STREAM_INFO_ {
    int index = 0;
    int resolution = 0;
    int bitrate = 0;
    int quality = 0;
    int encodeMode = 0;
    int rate = 0;
    QString streamType;
    bool bitrateReadOnly = false;
    bool encodeModeReadOnly = false;
    std::list<_RESOLUTION_INFO_> resolutions;
    IdValueList qualities;
    IdValueList encodeModes;
    IdValueList streamTypes;
};

// One stream as written.
struct _STREAM_SAVE_INFO_ {
    int resolution = 0;
    int frameRate = 0;
    int encodeMode = 0;
    int bitrate = 0;
    int quality = 0;
    int streamType = 0;
};

} // namespace XML_DEVICE_INFO
