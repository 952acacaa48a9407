// The simple settings items: a few fixed fields, one INI group, one block, one XML document.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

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
// A key's value as a decimal number; false when the key is missing or holds no number of the type
// (a value that does not parse counts as missing).
bool ReadDecimal(QSettings& settings, const QString& key, int64_t& value);
bool ReadDecimal(QSettings& settings, const QString& key, uint64_t& value);
// A key's value as a number: the default when it is missing or does not parse.
int64_t ReadInt(QSettings& settings, const QString& key, int64_t defaultValue);
uint64_t ReadUInt(QSettings& settings, const QString& key, uint64_t defaultValue);
// A key's value as a T within [minimum, maximum] (all of T unless given): the default when it is
// missing, does not parse or lies outside, so that no value is cut to fit its field.
template <class T>
T ReadNumber(QSettings& settings, const QString& key, T defaultValue, T minimum = std::numeric_limits<T>::lowest(),
             T maximum = std::numeric_limits<T>::max())
{
    static_assert(std::is_integral<T>::value, "integers only");
    using Wide = std::conditional_t<std::is_signed<T>::value, int64_t, uint64_t>;
    Wide v = 0;
    if (!ReadDecimal(settings, key, v) || v < static_cast<Wide>(minimum) || v > static_cast<Wide>(maximum))
        return defaultValue;
    return static_cast<T>(v);
}
// Node value of the first element of that tag parsed as an unsigned / signed decimal.
bool ExplainUInt(const QDomDocument& doc, const QString& tag, uint64_t& value);
bool ExplainInt(const QDomDocument& doc, const QString& tag, int64_t& value);
} // namespace ConfigItemUtil
