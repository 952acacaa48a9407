// The device configuration document: one XML document in which a device's configuration is
// requested, returned, read into plain records, edited and sent back. Lives on the GUI thread.
//
// Device text is outside input: it is parsed through the kit's checked parse and then copied into
// the DOM, never given to QtXml's own parser. The class never logs a document or a record: they
// carry device passwords and other credentials.
#pragma once

#include "corvane/devicexml/XmlRecords.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QMap>
#include <QString>

#include <cstddef>
#include <list>
#include <vector>

class QByteArray;

namespace XML_DEVICE_INFO {

class CXmlParse
{
public:
    static const QString NODE_NOT_EXIST;
    static constexpr int STREAM_MAIN = 0;
    static constexpr int STREAM_SUB = 1;
    static constexpr int DEVICE_TYPE_DVR = 1;
    static constexpr int DEVICE_TYPE_IPC = 0;
    // Limits of a loaded text: the wire maximum, and a nesting far beyond real documents.
    static constexpr size_t MaxTextSize = 4u * 1024u * 1024u;
    static constexpr size_t MaxDepth = 64;
    static constexpr int MaxRangeEntries = 65536;

    CXmlParse();
    ~CXmlParse();
    CXmlParse(const CXmlParse&) = delete;
    CXmlParse& operator=(const CXmlParse&) = delete;

    // Life cycle and text.
    bool CreateDocument(const QString& rootName);
    void ReleaseDocument();
    bool LoadXml(const QString& text);
    QString GetXml() const;
    bool load(const QString& path);
    bool Save(const QString& path) const;

    // Request skeleton and structure.
    void SetCommonParamer();
    QDomElement GetRootEment() const;
    QDomElement GetDOMElementPtr(const QString& name) const;
    QDomElement AddElement(QDomElement parent, const QString& name, const QString& text);
    bool AddAttribute(QDomElement element, const QString& name, const QString& value);
    QDomNode GetChannelNode(int number, const QString& listName, const QString& itemName) const;

    // Readers.
    QString GetAttrValueByAttrName(const QDomNode& node, const QString& name) const;
    QString GetAttrValueByAttrNameEx(const QDomNode& node, const QString& name) const;
    QString GetNodeText(const QDomNode& node) const;
    QString GetNodeTextEx(const QDomNode& node) const;
    QString GetSingleNodeText(const QString& name) const;
    void GetNodeAttributeInfo(const QDomNode& node, QMap<QString, QString>& attributes) const;
    void GetChildNodeIDValues(const QDomNode& node, IdValueList& list) const;
    void GetChildNodeIDValues(const QDomNode& node, std::map<int, QString>& values) const;
    void InitialTimeListByMinMax(const QString& minimum, const QString& maximum, IdValueList& list) const;

    // Writers. Neither writes the missing-node text.
    void SetAttrByNode(QDomElement element, const QString& name, const QString& value);
    void SetNodeText(QDomNode node, const QString& text);

    // Base64 texts.
    static QString Base64CoderToQString(const QString& text);
    static QString QStringToSBase64Coder(const QString& text);

    // Channel name item.
    int GetNameByChNum(int channel, QString& name);
    void SetNameByChNum(int channel, const QString& name);

    // PTZ items.
    bool GetPTZProtocolInfoByChNum(int channel, _PTZ_PRO_CONFIG_& info) const;
    void SetPTZProtocolInfoByChNum(int channel, const _PTZ_PRO_CONFIG_& info);
    bool GetPTZPresetInfoByChNum(int channel, _PRESET_INFO_& info) const;
    void SetPTZPresetInfoByChNum(int channel, const _PRESET_INFO_& info);
    bool GetPTZCruiseInfoByChNum(int channel, _CRUISE_CONFIG_& info) const;
    void SetPTZCruiseInfoByChNum(int channel, std::list<_CRUISE_ITEM_> cruises);

    // Device user items. SetUserInfo reads only the users of its argument and leaves it as it
    // is; a second call replaces the change lists of the first. It deletes only the reply users
    // named in `removed`.
    bool GetUserInfo(_USER_INFO_& info) const;
    void SetUserInfo(const _USER_INFO_& info);
    bool IsChangeUserInfo(const _USER_ITEM_INFO_& current, const _USER_ITEM_INFO_& edited) const;
    void AddUserItemInfo(QDomElement parent, const _USER_INFO_& received, int id, const _USER_ITEM_INFO_& user);
    static bool CheckChRight(const std::list<_RIGHT_ITEM_>& rights, int64_t id);

    // Network, DDNS and e-mail items.
    bool GetNetWorkInfo(_NETWORK_INFO_& info) const;
    void SetNetWorkInfo(const _NETWORK_INFO_& info);
    bool GetDDNSInfo(_DDNS_INFO_& info) const;
    void SetDDNSInfo(const _DDNS_INFO_& info);
    bool GetEmailInfo(_EMAIL_INFO_& info) const;
    void SetEmailInfo(const _EMAIL_INFO_& info);

    // Alarm input, alarm output, exception and disk items.
    bool GetSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info) const;
    void SetSensorInfoBySensorNum(int sensor, const _SENSOR_INFO_& info);
    bool GetSensorSchduleInfo(int sensor, ScheduleMap& schedule) const;
    void SetSensorSchduleInfo(int sensor, const ScheduleMap& schedule);
    bool GetAlarmOutInfo(int output, _ALARM_OUT_INFO_& info) const;
    void SetAlarmOutInfo(int output, const _ALARM_OUT_INFO_& info);
    bool GetAlarmOutSchduleInfo(int output, ScheduleMap& schedule) const;
    void SetAlarmOutSchduleInfo(int output, const ScheduleMap& schedule);
    bool GetAbnormalItemInfo(const QString& name, _OTHER_ALARM_INFO_& info) const;
    void SetAbnormalItemInfo(const QString& name, const _OTHER_ALARM_INFO_& info);
    QString GetFreeSizeInfo(IdValueList& list) const;
    QString GetFreeSizeSel() const;
    void SetFreeSizeSel(int id);
    bool GetDiskInfo(std::list<_DISK_INFO_>& disks) const;

    // Mobile network and Wi-Fi items.
    bool Get3GNetInfo(_3GNET_INFO_& info) const;
    void Set3GNetInfo(const _3GNET_INFO_& info);
    bool GetWifiInfo(_WIFI_INFO_& info) const;
    void SetWifiInfo(const _WIFI_INFO_& info);
    bool GetWifiItemInfo(std::list<_WIFI_ITEM_INFO_>& items) const;

    // Platform server and power on/off items.
    bool GetServerInfo(_SERVER_INFO_& info) const;
    void SetServerInfo(const _SERVER_INFO_& info);
    bool GetOffOnInfo(_OFF_ON_INFO_& info) const;
    void SetOffOnInfo(const _OFF_ON_INFO_& info);

    // Vehicle items.
    bool GetCarInfo(_CAR_INFO_& info) const;
    void SetCarInfo(const _CAR_INFO_& info);
    int GetCarSensorNum() const;
    bool GetCarSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info) const;
    void SetCarSensorInfoBySensorNum(int sensor, const _SENSOR_INFO_& info);
    bool GetCarSensorSchduleInfo(int sensor, ScheduleMap& schedule) const;
    void SetCarSensorSchduleInfo(int sensor, const ScheduleMap& schedule);
    bool GetCarMessageInfo(_CAR_MSG_INFO_& info) const;
    void SetCarMessageInfo(const _CAR_MSG_INFO_& info);
    bool GetCarSpeedAlarmInfo(_CAR_SPEED_INFO_& info) const;
    void SetCarSpeedAlarmInfo(const _CAR_SPEED_INFO_& info);
    bool GetCarAcceAlarmInfo(_CAR_ACCE_INFO_& info) const;
    void SetCarAcceAlarmInfo(_CAR_ACCE_INFO_& info);
    bool GetCarTempAlarmInfo(_CAR_TEMP_INFO_& info) const;
    void SetCarTempAlarmInfo(const _CAR_TEMP_INFO_& info);

    // Identity, display and time items.
    int GetDeviceType() const;
    int GetProductType() const;
    int GetChannelNum() const;
    int GetSensorNum() const;
    int GetAlarmOutNum() const;
    int GetDeviceName(QString& name) const;
    void SetDeviceName(const QString& name);
    QString GetDeviceID(int& minimum, int& maximum) const;
    void SetDeviceID(int id);
    QString GetUserNumber(int& minimum, int& maximum) const;
    void SetUserNum(int number);
    QString GetAuthorization() const;
    void SetAuthorization(const QString& value);
    QString GetRecRecycle() const;
    void SetRecRecycle(const QString& value);
    QString GetVideoFormat(IdValueList& list) const;
    void SetVideoFormat(int id);
    void RemoveVideoFormat();
    QString GetResolution(IdValueList& list) const;
    void SetResolution(int id);
    int GetDateFormat(IdValueList& list) const;
    void SetDateFormat(int id);
    int GetTimeFormat(IdValueList& list) const;
    void SetTimeFormat(int id);
    int GetTimeZone() const;
    void SetTimeZone(int zone);
    bool GetTimeServerInfo(_TIME_SERVER_INFO_& info) const;
    void SetTimeServer(const QString& sync, const QString& server);
    bool GetDaylightSavingTimeInfo(_DAYLIGHT_SAVING_TIME_& info) const;
    void SetDaylightSavingTimeInfo(const _DAYLIGHT_SAVING_TIME_& info);
    bool GetDevBuzzerInfo(_DEV_BUZZER_INFO_& info) const;
    void SetDevBuzzerInfo(const _DEV_BUZZER_INFO_& info);
    QString GetVersionInfo(const QString& name) const;
    bool GetVersionInfo(_VERSION_INFO_& info) const;

    // Channel image and stream items.
    void GetImgInfoByChNum(int channel, _IMG_INFO_& info) const;
    void SetImgCurInfoByChNum(int channel, int brightness, int contrast, int saturation, int hue);
    bool GetStreamInfoByChNum(int channel, std::map<int, _STREAM_INFO_>& streams) const;
    bool IsStreamSupportCopyToAll(int channel) const;
    bool IsSupportCustomDefBitrate(int channel) const;
    void SetStreamInfoByChNum(int channel, int stream, const _STREAM_SAVE_INFO_& info);
    void SetCurRateByChNum(int channel, int stream, int rate);
    void SetMainResByChNum(int channel, int resolution);
    bool GetAllCHCurResSel(int stream, const QString& what, std::map<int, int>& values) const;
    int GetCHsTotalRate() const;
    bool IsCalculationByTotalRate() const;
    bool IsAllCHOneResMain() const;
    bool IsAllCHSubUseSameRate() const;
    static int GetCurrentUsedRate(int rate, const QString& resolutionName);
    int GetCurCHUseRate(int channel) const;
    // GetCurCHUseRate of channels 0 .. count - 1, in one walk of the document.
    std::vector<int> GetCHsUseRates(int channelCount) const;
    int GetCHMainMinLimitRate(int channel, int resolution) const;

    // On-screen display items.
    bool GetOSDStampInfoByChNum(int channel, _OSD_STAMP_INFO_& info) const;
    void SetOSDStampInfoByChNum(int channel, const _OSD_STAMP_INFO_& info);
    bool GetTimeStampInfoByChNum(int channel, _TIME_STAMP_INFO_& info) const;
    void SetTimeStampInfoByChNum(int channel, const _TIME_STAMP_INFO_& info);

    // Weekly schedules and alarm linkage blocks.
    bool GetSchduleInfo(const QDomNode& owner, ScheduleMap& schedule) const;
    void SetSchduleInfo(const QDomNode& owner, const ScheduleMap& schedule);
    bool GetRecordSchduleInfo(int channel, ScheduleMap& schedule) const;
    void SetRecordSchduleInfo(int channel, const ScheduleMap& schedule);
    bool GetMonitonAlarmSchduleInfo(int channel, ScheduleMap& schedule) const;
    void SetMonitonAlarmSchduleInfo(int channel, const ScheduleMap& schedule);
    bool GetEmailTriggerInfo(const QDomNode& owner, _EMAIL_TRIGGER_INFO_& info) const;
    void SetEmailTriggerInfo(const QDomNode& owner, const _EMAIL_TRIGGER_INFO_& info);
    bool GetPTZTriggerInfo(const QDomNode& node, PtzTriggerMap& triggers) const;
    void SetPTZTriggerInfo(const QDomNode& node, PtzTriggerMap& triggers);

    // Motion detection and motion alarm items.
    bool GetMotionDetectionInfoByChNum(int channel, _MOTION_DETECTION_INFO_& info) const;
    void SetMotionDetectionInfoByChNum(int channel, const _MOTION_DETECTION_INFO_& info);
    bool GetMotionAlarmInfoByChNum(int channel, _MOTION_ALARM_INFO_& info) const;
    void SetMotionAlarmInfoByChNum(int channel, const _MOTION_ALARM_INFO_& info);

    // Video-loss and record items.
    bool GetVideoLossInfoByChNum(int channel, _VIDEO_LOSS_INFO_& info) const;
    void SetVideoLossInfoByChNum(int channel, const _VIDEO_LOSS_INFO_& info);
    bool GetRecordInfoByChNum(int channel, _RECORD_INFO_& info) const;
    void SetRecordInfoByChNum(int channel, const _RECORD_INFO_& info);

    // Number of the channel whose item blocks are copied to a channel or item that the
    // document lacks; the owner sets it after loading a reply.
    int m_nTemplateChNum;

protected:
    enum CopyRule { CopyForNewBlock, CopyWhenMissing };
    // Template copy: finds or appends channel N's block and copies the template channel's item
    // into it by the rule. The block (null when "channels" is missing); copied tells whether a
    // copy was made.
    QDomElement PrepareChannelItem(int channel, const QString& item, CopyRule rule, bool& copied);
    // The first child element of that name; null for a null node.
    static QDomElement Child(const QDomNode& node, const QString& name);
    // Text of the child element, the missing-node text when it is missing.
    QString ChildText(const QDomNode& node, const QString& name) const;
    void SetChildText(const QDomNode& node, const QString& name, const QString& text);
    // Base64 form of a text setter; the missing-node text is skipped.
    void SetNodeTextEx(QDomNode node, const QString& text);
    // Decimal reading of the document: 0 for a missing, empty, non-numeric or out-of-range value.
    static int ToInt(const QString& value);
    // Masks: unsigned 64-bit decimal, 0 for anything else; written back whole.
    static uint64_t ToMask(const QString& value);
    static uint32_t ToUInt32(const QString& value);
    static int64_t ToInt64(const QString& value);
    // Unsigned 32-bit where a negative value wraps ("-1" is 4294967295); 0 beyond the range.
    static uint32_t ToWrappedUInt32(const QString& value);
    static bool IsOn(const QString& value) { return value == QLatin1String("on"); }
    static bool IsYes(const QString& value) { return value == QLatin1String("yes"); }
    static QString OnOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }
    static QString YesNo(bool yes) { return yes ? QStringLiteral("yes") : QStringLiteral("no"); }
    // Reads a choice: appends its entries and returns its "sel" text.
    QString ReadChoice(const QDomNode& node, IdValueList& list) const;
    // Appends the range of the element's "min" and "max", then its entries.
    void ReadRangeThenChoices(const QDomNode& node, IdValueList& list) const;

    QDomElement ChannelBlock(int channel) const;
    // The items that alarm inputs and vehicle sensors share: type, hold time, masks, schedule,
    // e-mail and PTZ linkage.
    void ReadSensorLinkage(const QDomElement& sensor, _SENSOR_INFO_& info) const;
    void WriteSensorLinkage(const QDomElement& sensor, const _SENSOR_INFO_& info);
    // Removes every child of the element.
    static void RemoveChildren(QDomNode node);
    // Reads and writes the common fields of both stamps.
    void ReadStamp(const QDomElement& stamp, _OSD_STAMP_INFO_& info) const;
    void WriteStamp(const QDomElement& stamp, const _OSD_STAMP_INFO_& info);
    // The first "stream" of that number at any depth below the channel's "streams".
    QDomElement StreamOf(int channel, int stream) const;
    // The budget's use of a main stream element (0 for none).
    int UseRateOfMain(const QDomElement& stream) const;

private:
    bool ParseBytes(const QByteArray& bytes);

    QDomDocument m_doc;
};

} // namespace XML_DEVICE_INFO
