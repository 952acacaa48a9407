// The simple settings items: a few fixed fields, one INI group, one block, one XML document.
#pragma once

#include <cstdint>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ConfigRecords.h"

// Item 257: alarm preview.
class CCfgItem_AlarmPreviewSet : public CCfgItemValues<CCfgItem_AlarmPreviewSet>
{
public:
    CCfgItem_AlarmPreviewSet();
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;

private:
    int8_t m_autoPopPreview;
    int8_t m_autoFullScreen;
    int32_t m_fullScreenMonitor;
    int32_t m_imageDefaultCount;
    int32_t m_delayTime;
};

// Item 264: snapshots per snapshot command.
class CCfgItem_SnapFrameCount : public CCfgItemValues<CCfgItem_SnapFrameCount>
{
public:
    CCfgItem_SnapFrameCount();
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;
    static bool xmlExplain(_tagSnap_Frame_Num& record, QDomDocument doc);

private:
    uint32_t m_snapNumber;
};

// Item 265: display proportion and title format.
class CCfgItem_VideoParam : public CCfgItemValues<CCfgItem_VideoParam>
{
public:
    CCfgItem_VideoParam();
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;
    static bool xmlExplain(_tagVideo_Display_Param& record, QDomDocument doc);

private:
    uint32_t m_proportion;
    uint32_t m_titleFormat;
};

// Item 266: backup, record and capture folders.
class CCfgItem_PathSet : public CCfgItemValues<CCfgItem_PathSet>
{
public:
    CCfgItem_PathSet();
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;
    static bool xmlExplain(_tagPath_Info& record, QDomDocument doc);
    // The snapshot folder of the stored item, ending in "/"; empty when the item cannot be read
    // or names no existing folder.
    static QString CaptureFolder();

private:
    _tagPath_Info m_paths;
};

// Item 268: the alarm output of the manual trigger.
class CCfgItem_ManualTriggerAlarmSet : public CCfgItemValues<CCfgItem_ManualTriggerAlarmSet>
{
public:
    CCfgItem_ManualTriggerAlarmSet();
    // The document form carries no values (element node values), so readers take the device here.
    unsigned int GetDeviceID() const { return m_deviceID; }
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;

private:
    uint32_t m_deviceID;
    int32_t m_alarmOutIndex;
    int8_t m_alarmEnable;
    char m_alarmName[64];
};

// Item 269: retention of the local logs in days.
class CCfgItem_LogMaintainInfo : public CCfgItemValues<CCfgItem_LogMaintainInfo>
{
public:
    CCfgItem_LogMaintainInfo();
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;

private:
    int32_t m_logLiveDays;
};

// Item 270: the default-right flag for new devices.
class CCfgItem_UserRightSet : public CCfgItemValues<CCfgItem_UserRightSet>
{
public:
    CCfgItem_UserRightSet();
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;

private:
    int32_t m_defaultRight;
};

namespace ConfigItemUtil {
// A key's value as a number: the default when the key is missing, 0 when it does not parse.
int64_t ReadInt(QSettings& settings, const QString& key, int64_t defaultValue);
uint64_t ReadUInt(QSettings& settings, const QString& key, uint64_t defaultValue);
// Node value of the first element of that tag parsed as an unsigned / signed decimal.
bool ExplainUInt(const QDomDocument& doc, const QString& tag, uint64_t& value);
bool ExplainInt(const QDomDocument& doc, const QString& tag, int64_t& value);
} // namespace ConfigItemUtil
