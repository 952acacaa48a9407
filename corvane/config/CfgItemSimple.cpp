/*
 * Implements settings items with a fixed set of fields, together with the number parsing they
 * share. In each item Load opens one INI group and takes a fallback for a value that is missing or
 * unusable, Save writes the same keys back, and GetItemInfo lays the fields out as XML. UpdateData
 * walks the records of the item's block, skips a record equal to the current values and otherwise
 * takes it over; all items but the user right one then send a notice. It does not call Save, which
 * is a separate step.
 */
#include "corvane/config/CfgItemSimple.h"

#include "corvane/config/LocalConfigManager.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstring>

using namespace ConfigItemUtil;
using CONFIGPACK_DATA_ITEM_ID::data_item_id;

namespace ConfigItemUtil {

// Reads through a string, so a number stored as text and one stored as a number parse alike.
// Surrounding blanks are dropped and base 10 is fixed: " 12 " gives 12 and "0x10" fails. The value
// is written on success alone, so a caller's preset survives a failure.
bool ReadDecimal(QSettings& settings, const QString& key, int64_t& value)
{
    if (!settings.contains(key))
        return false;
    bool ok = false;
    const qlonglong v = settings.value(key).toString().trimmed().toLongLong(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

// Same steps in the unsigned range, which takes numbers above the signed 64-bit maximum that the
// other overload rejects.
bool ReadDecimal(QSettings& settings, const QString& key, uint64_t& value)
{
    if (!settings.contains(key))
        return false;
    bool ok = false;
    const qulonglong v = settings.value(key).toString().trimmed().toULongLong(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

int64_t ReadInt(QSettings& settings, const QString& key, int64_t defaultValue)
{
    return ReadNumber<int64_t>(settings, key, defaultValue);
}

uint64_t ReadUInt(QSettings& settings, const QString& key, uint64_t defaultValue)
{
    return ReadNumber<uint64_t>(settings, key, defaultValue);
}

// The result tells whether the tag had a value, not whether it was a number: Qt returns 0 for text
// it cannot parse, so "abc" sets the value to 0 and returns true.
bool ExplainUInt(const QDomDocument& doc, const QString& tag, uint64_t& value)
{
    QString text;
    if (!FirstNodeValue(doc, tag, text))
        return false;
    value = text.trimmed().toULongLong();
    return true;
}

bool ExplainInt(const QDomDocument& doc, const QString& tag, int64_t& value)
{
    QString text;
    if (!FirstNodeValue(doc, tag, text))
        return false;
    value = text.trimmed().toLongLong();
    return true;
}

} // namespace ConfigItemUtil

namespace {

// Closes the INI group that the Save methods work in before the file is finished. __LINE__ is the
// same for all items here, so it does not tell which of them was saving.
bool EndWrite(QSettings& settings)
{
    settings.endGroup();
    return FinishWrite(settings, __FILE__, __LINE__);
}

CConfigPack::BlockInfoList Blocks(const CConfigPack& pack, data_item_id id)
{
    CConfigPack::BlockInfoList list;
    pack.GetItemBlockInfoList(static_cast<int>(id), list);
    return list;
}

QString Num(int64_t v)
{
    return QString::number(v);
}

QString UNum(uint64_t v)
{
    return QString::number(v);
}

} // namespace

// ---- 257 ----

CCfgItem_AlarmPreviewSet::CCfgItem_AlarmPreviewSet()
    : m_autoPopPreview(1), m_autoFullScreen(0), m_fullScreenMonitor(0), m_imageDefaultCount(4), m_delayTime(5)
{
}

bool CCfgItem_AlarmPreviewSet::GetItemInfo(QDomDocument& doc) const
{
    AppendInstruction(doc);
    AppendTextChild(doc, QStringLiteral("AutoPopPreview"), Num(m_autoPopPreview));
    AppendTextChild(doc, QStringLiteral("AutoFullScreen"), Num(m_autoFullScreen));
    AppendTextChild(doc, QStringLiteral("FullScreenMonitor"), Num(m_fullScreenMonitor));
    AppendTextChild(doc, QStringLiteral("ImageDefaultCount"), Num(m_imageDefaultCount));
    AppendTextChild(doc, QStringLiteral("DelayTime"), Num(m_delayTime));
    return true;
}

bool CCfgItem_AlarmPreviewSet::Load()
{
    // A file that cannot be opened returns before the first assignment, so the fields keep their
    // current values.
    auto s = OpenCfgFile(false, "AlarmPreviewSet");
    if (!s)
        return false;
    // The range is tested before narrowing, so a stored 300 gives 0 and not the 44 that a cut to
    // int8_t would leave.
    m_autoPopPreview = ReadNumber<int8_t>(*s, QStringLiteral("AutoPopPreview"), 0, 0, 1);
    m_autoFullScreen = ReadNumber<int8_t>(*s, QStringLiteral("AutoFullScreen"), 0, 0, 1);
    // -1 is both the lowest value taken and the fallback; whether a monitor of that index exists
    // is not tested here.
    m_fullScreenMonitor = ReadNumber<int32_t>(*s, QStringLiteral("FullScreenMonitor"), -1, -1);
    // The page offers 1, 4, 9 and 16 cells; the view takes 4 for any other count.
    m_imageDefaultCount = ReadNumber<int32_t>(*s, QStringLiteral("ImageDefaultCount"), 4, 1, 16);
    m_delayTime = ReadNumber<int32_t>(*s, QStringLiteral("DelayTime"), 5, 0);
    return true;
}

bool CCfgItem_AlarmPreviewSet::Save()
{
    auto s = OpenCfgFile(true, "AlarmPreviewSet");
    if (!s)
        return false;
    s->setValue(QStringLiteral("AutoPopPreview"), int(m_autoPopPreview));
    s->setValue(QStringLiteral("AutoFullScreen"), int(m_autoFullScreen));
    s->setValue(QStringLiteral("FullScreenMonitor"), m_fullScreenMonitor);
    s->setValue(QStringLiteral("ImageDefaultCount"), m_imageDefaultCount);
    s->setValue(QStringLiteral("DelayTime"), m_delayTime);
    return EndWrite(*s);
}

void CCfgItem_AlarmPreviewSet::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagAlarm_Preview_Param>(
        Blocks(pack, data_item_id::ITEM_ALARM_PREVIEW_SET), [this](const _tagAlarm_Preview_Param& r, uint16_t) {
            // A record equal to the current values ends here, so sending the same settings twice
            // yields one notice. The return leaves the callback for this record, not UpdateData.
            if (r.autoPopPreview == m_autoPopPreview && r.autoFullScreen == m_autoFullScreen &&
                r.fullScreenMonitor == m_fullScreenMonitor && r.imageDefaultCount == m_imageDefaultCount &&
                r.delayTime == m_delayTime)
                return;
            m_autoPopPreview = static_cast<int8_t>(r.autoPopPreview);
            m_autoFullScreen = static_cast<int8_t>(r.autoFullScreen);
            m_fullScreenMonitor = r.fullScreenMonitor;
            m_imageDefaultCount = r.imageDefaultCount;
            m_delayTime = r.delayTime;
            QDomDocument notice = MakeSimpleNotice(QStringLiteral("Alarm_Preview_Param"));
            SendNotice(notice);
        });
}

// ---- 264 ----

CCfgItem_SnapFrameCount::CCfgItem_SnapFrameCount() : m_snapNumber(5) {}

bool CCfgItem_SnapFrameCount::GetItemInfo(QDomDocument& doc) const
{
    AppendInstruction(doc);
    AppendNodeValue(doc, QStringLiteral("Snap_Frame_Count"), UNum(m_snapNumber));
    return true;
}

bool CCfgItem_SnapFrameCount::Load()
{
    auto s = OpenCfgFile(false, "SNAP_CONFIG");
    if (!s)
        return false;
    // The snapshots of one command: the page offers 1 to 10.
    m_snapNumber = ReadNumber<uint32_t>(*s, QStringLiteral("SnapNumber"), 5, 1, 10);
    return true;
}

bool CCfgItem_SnapFrameCount::Save()
{
    auto s = OpenCfgFile(true, "SNAP_CONFIG");
    if (!s)
        return false;
    s->setValue(QStringLiteral("SnapNumber"), m_snapNumber);
    return EndWrite(*s);
}

void CCfgItem_SnapFrameCount::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagSnap_Frame_Num>(Blocks(pack, data_item_id::ITEM_SNAP_FRAME_COUNT),
                                      [this](const _tagSnap_Frame_Num& r, uint16_t) {
                                          if (r.frameNum == m_snapNumber)
                                              return;
                                          m_snapNumber = r.frameNum;
                                          QDomDocument notice = MakeSimpleNotice(QStringLiteral("Snap_Frame_Count"));
                                          SendNotice(notice);
                                      });
}

// On false the record is left as the caller passed it. Taking the document by value is cheap, as
// copies of a QDomDocument share their content.
bool CCfgItem_SnapFrameCount::xmlExplain(_tagSnap_Frame_Num& record, QDomDocument doc)
{
    uint64_t v = 0;
    if (!ExplainUInt(doc, QStringLiteral("Snap_Frame_Count"), v))
        return false;
    record.frameNum = static_cast<uint32_t>(v);
    return true;
}

// ---- 265 ----

CCfgItem_VideoParam::CCfgItem_VideoParam() : m_proportion(3), m_titleFormat(1) {}

bool CCfgItem_VideoParam::GetItemInfo(QDomDocument& doc) const
{
    AppendInstruction(doc);
    AppendNodeValue(doc, QStringLiteral("Video_Display_Proportion"), UNum(m_proportion));
    AppendNodeValue(doc, QStringLiteral("Video_Display_Title_Format"), UNum(m_titleFormat));
    return true;
}

bool CCfgItem_VideoParam::Load()
{
    auto s = OpenCfgFile(false, "VIDEO_PARAMETER");
    if (!s)
        return false;
    // No limits beyond the type: a negative number or one above 4294967295 gives 3.
    m_proportion = ReadNumber<uint32_t>(*s, QStringLiteral("Video_Display_Proportion"), 3);
    // The accepted formats are 1 to 3, so 0 or 4 falls back to 1.
    m_titleFormat = ReadNumber<uint32_t>(*s, QStringLiteral("Video_Display_Title_Format"), 1, 1, 3);
    return true;
}

bool CCfgItem_VideoParam::Save()
{
    auto s = OpenCfgFile(true, "VIDEO_PARAMETER");
    if (!s)
        return false;
    s->setValue(QStringLiteral("Video_Display_Proportion"), m_proportion);
    s->setValue(QStringLiteral("Video_Display_Title_Format"), m_titleFormat);
    return EndWrite(*s);
}

void CCfgItem_VideoParam::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagVideo_Display_Param>(
        Blocks(pack, data_item_id::ITEM_VIDEO_PARAM), [this](const _tagVideo_Display_Param& r, uint16_t) {
            if (r.proportion == m_proportion && r.titleFormat == m_titleFormat)
                return;
            m_proportion = r.proportion;
            m_titleFormat = r.titleFormat;
            QDomDocument notice = MakeSimpleNotice(QStringLiteral("Video_Display_Param"));
            SendNotice(notice);
        });
}

// The tags are read independently: a document with the title format alone still sets titleFormat,
// leaves proportion as the caller had it and returns false.
bool CCfgItem_VideoParam::xmlExplain(_tagVideo_Display_Param& record, QDomDocument doc)
{
    uint64_t v = 0;
    bool all = true;
    if (ExplainUInt(doc, QStringLiteral("Video_Display_Proportion"), v))
        record.proportion = static_cast<uint32_t>(v);
    else
        all = false;
    if (ExplainUInt(doc, QStringLiteral("Video_Display_Title_Format"), v))
        record.titleFormat = static_cast<uint32_t>(v);
    else
        all = false;
    return all;
}

// ---- 266 ----

namespace {

// Ties together the INI key, the XML element, the folder under the home directory and the place of
// a _tagPath_Info field, so that loops over the table treat the paths alike.
struct PathKey {
    const char* key;
    const char* element;
    const char* defaultSuffix;
    size_t offset;
};

// The first strings are the keys in stored files, spelling included: after a change Load would no
// longer find the saved path and would put the home default in its place.
const PathKey kPathKeys[] = {
    {"bakcup_Path", "Backup_Path", "/", offsetof(_tagPath_Info, backupPath)},
    {"record_Path", "Record_Path", "/Movies/", offsetof(_tagPath_Info, recordPath)},
    {"capture_Path", "Capture_Path", "/Pictures/", offsetof(_tagPath_Info, capturePath)},
};

// The offset counts bytes, hence the cast to char* before the addition. Callers treat the result
// as a field of 256 bytes, so each row must refer to an array of that size.
char* PathField(_tagPath_Info& p, const PathKey& k)
{
    return reinterpret_cast<char*>(&p) + k.offset;
}

const char* PathField(const _tagPath_Info& p, const PathKey& k)
{
    return reinterpret_cast<const char*>(&p) + k.offset;
}

} // namespace

CCfgItem_PathSet::CCfgItem_PathSet()
{
    std::memset(&m_paths, 0, sizeof(m_paths));
}

bool CCfgItem_PathSet::GetItemInfo(QDomDocument& doc) const
{
    AppendInstruction(doc);
    for (const PathKey& k : kPathKeys)
        AppendNodeValue(doc, QString::fromLatin1(k.element),
                        QString::fromUtf8(FieldBytes(PathField(m_paths, k), 256)));
    return true;
}

bool CCfgItem_PathSet::Load()
{
    auto s = OpenCfgFile(false, "PATH_CONFIG");
    if (!s)
        return false;
    // A stored path is kept when it is absolute and takes at most 255 bytes of UTF-8, which leaves
    // one of the 256 for a terminator. The size is counted in bytes: 100 characters of three bytes
    // each make 300 and are too long. Otherwise, and for a missing key, the default applies: with
    // the home folder /home/user the record path becomes /home/user/Movies/.
    for (const PathKey& k : kPathKeys) {
        QString path = s->value(QString::fromLatin1(k.key), QString()).toString();
        // A path longer than the field would be cut to the name of another folder.
        if (path.isEmpty() || QDir::isRelativePath(path) || path.toUtf8().size() > 255)
            path = QDir::homePath() + QString::fromLatin1(k.defaultSuffix);
        CopyToField(PathField(m_paths, k), 256, path);
    }
    return true;
}

bool CCfgItem_PathSet::Save()
{
    auto s = OpenCfgFile(true, "PATH_CONFIG");
    if (!s)
        return false;
    for (const PathKey& k : kPathKeys)
        s->setValue(QString::fromLatin1(k.key), QString::fromUtf8(FieldBytes(PathField(m_paths, k), 256)));
    return EndWrite(*s);
}

void CCfgItem_PathSet::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagPath_Info>(Blocks(pack, data_item_id::ITEM_PATH_SET), [this](const _tagPath_Info& r, uint16_t) {
        bool same = true;
        // The old result stands first in the test, so a difference once found is final and a later
        // equal path cannot turn it back to true.
        for (const PathKey& k : kPathKeys)
            same = same && FieldBytes(PathField(r, k), 256) == FieldBytes(PathField(m_paths, k), 256);
        if (same)
            return;
        // One differing path is enough to copy all three, with one notice for the record.
        for (const PathKey& k : kPathKeys)
            CopyToField(PathField(m_paths, k), 256, FieldBytes(PathField(r, k), 256));
        QDomDocument notice = MakeSimpleNotice(QStringLiteral("Path_Info"));
        SendNotice(notice);
    });
}

bool CCfgItem_PathSet::xmlExplain(_tagPath_Info& record, QDomDocument doc)
{
    // Found paths are stored even when another element is missing, whose field then keeps the
    // caller's content; true means that all three were found.
    bool all = true;
    for (const PathKey& k : kPathKeys) {
        QString text;
        if (FirstNodeValue(doc, QString::fromLatin1(k.element), text))
            CopyToField(PathField(record, k), 256, text);
        else
            all = false;
    }
    return all;
}

// Takes the path from the XML form of the item that the iterator finds, so the caller needs no
// instance.
QString CCfgItem_PathSet::CaptureFolder()
{
    QString folder;
    CCfgItemIterator it(266);
    QDomDocument doc;
    _tagPath_Info paths{};
    // The order of the tests matters: GetNext needs an item, and xmlExplain needs the document
    // that GetItemInfo has filled. xmlExplain demands all three elements, so a missing backup path
    // also ends in an empty result.
    if (it.HasNext() && it.GetNext()->GetItemInfo(doc) && xmlExplain(paths, doc)) {
        // fromUtf8 reads up to a zero byte, so the last byte is forced to zero to keep the read
        // inside the array.
        paths.capturePath[sizeof paths.capturePath - 1] = '\0';
        folder = QString::fromUtf8(paths.capturePath);
    }
    if (folder.isEmpty() || !QDir(folder).exists())
        return QString();
    // The slash lets a caller append a file name directly: /a/b becomes /a/b/, and /a/b/ stays as
    // it is.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// ---- 268 ----

CCfgItem_ManualTriggerAlarmSet::CCfgItem_ManualTriggerAlarmSet()
    : m_deviceID(0), m_alarmOutIndex(-1), m_alarmEnable(0)
{
    std::memset(m_alarmName, 0, sizeof(m_alarmName));
}

bool CCfgItem_ManualTriggerAlarmSet::GetItemInfo(QDomDocument& doc) const
{
    AppendInstruction(doc);
    AppendNodeValue(doc, QStringLiteral("device_id"), UNum(m_deviceID));
    AppendNodeValue(doc, QStringLiteral("alarm_out_index"), Num(m_alarmOutIndex));
    AppendNodeValue(doc, QStringLiteral("alarm_name"), QString::fromUtf8(FieldBytes(m_alarmName, sizeof(m_alarmName))));
    AppendNodeValue(doc, QStringLiteral("alarm_enable"), Num(m_alarmEnable));
    return true;
}

bool CCfgItem_ManualTriggerAlarmSet::Load()
{
    auto s = OpenCfgFile(false, "ALARM_MANUAL_TRIGGER");
    if (!s)
        return false;
    m_deviceID = ReadNumber<uint32_t>(*s, QStringLiteral("device_id"), 0);
    // -1, the value set by the constructor, is accepted from the file; a lower or missing one
    // gives 0.
    m_alarmOutIndex = ReadNumber<int32_t>(*s, QStringLiteral("alarm_out_index"), 0, -1);
    m_alarmEnable = ReadNumber<int8_t>(*s, QStringLiteral("alarm_enable"), 0, 0, 1);
    CopyToField(m_alarmName, sizeof(m_alarmName), s->value(QStringLiteral("alarm_name"), QString()).toString());
    return true;
}

bool CCfgItem_ManualTriggerAlarmSet::Save()
{
    auto s = OpenCfgFile(true, "ALARM_MANUAL_TRIGGER");
    if (!s)
        return false;
    s->setValue(QStringLiteral("device_id"), m_deviceID);
    s->setValue(QStringLiteral("alarm_out_index"), m_alarmOutIndex);
    s->setValue(QStringLiteral("alarm_enable"), int(m_alarmEnable));
    s->setValue(QStringLiteral("alarm_name"), QString::fromUtf8(FieldBytes(m_alarmName, sizeof(m_alarmName))));
    return EndWrite(*s);
}

void CCfgItem_ManualTriggerAlarmSet::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagAlarm_Manual_Trigger_Param>(
        Blocks(pack, data_item_id::ITEM_MANUAL_TRIGGER_ALARM_SET),
        [this](const _tagAlarm_Manual_Trigger_Param& r, uint16_t) {
            const QByteArray name = FieldBytes(r.alarmName, sizeof(r.alarmName));
            if (r.deviceID == uint64_t(m_deviceID) && r.alarmOutIndex == m_alarmOutIndex &&
                r.alarmEnable == m_alarmEnable && name == FieldBytes(m_alarmName, sizeof(m_alarmName)))
                return;
            m_deviceID = static_cast<uint32_t>(r.deviceID);
            m_alarmOutIndex = r.alarmOutIndex;
            m_alarmEnable = static_cast<int8_t>(r.alarmEnable);
            CopyToField(m_alarmName, sizeof(m_alarmName), name);
            QDomDocument notice = MakeSimpleNotice(QStringLiteral("Alarm_Manual_Trigger_Param"));
            SendNotice(notice);
        });
}

// ---- 269 ----

CCfgItem_LogMaintainInfo::CCfgItem_LogMaintainInfo() : m_logLiveDays(7) {}

bool CCfgItem_LogMaintainInfo::GetItemInfo(QDomDocument& doc) const
{
    AppendInstruction(doc);
    AppendTextChild(doc, QStringLiteral("LogLiveDays"), Num(m_logLiveDays));
    return true;
}

bool CCfgItem_LogMaintainInfo::Load()
{
    auto s = OpenCfgFile(false, "LOG_MAINTAIN_CONFIG");
    if (!s)
        return false;
    // Any int32_t is taken; 7 applies when the key is missing, is not a number or exceeds that
    // type.
    m_logLiveDays = ReadNumber<int32_t>(*s, QStringLiteral("LogLiveDays"), 7);
    return true;
}

bool CCfgItem_LogMaintainInfo::Save()
{
    auto s = OpenCfgFile(true, "LOG_MAINTAIN_CONFIG");
    if (!s)
        return false;
    // Stored as text, which Load reads like a number, since ReadDecimal converts to a string
    // first.
    s->setValue(QStringLiteral("LogLiveDays"), Num(m_logLiveDays));
    return EndWrite(*s);
}

void CCfgItem_LogMaintainInfo::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<int32_t>(Blocks(pack, data_item_id::ITEM_LOG_MAINTAIN_INFO), [this](const int32_t& days, uint16_t) {
        if (days == m_logLiveDays)
            return;
        m_logLiveDays = days;
        QDomDocument notice = MakeSimpleNotice(QStringLiteral("Local_Log_Maintian_Param"));
        SendNotice(notice);
    });
}

// ---- 270 ----

CCfgItem_UserRightSet::CCfgItem_UserRightSet() : m_defaultRight(0) {}

bool CCfgItem_UserRightSet::GetItemInfo(QDomDocument& doc) const
{
    AppendInstruction(doc);
    AppendTextChild(doc, QStringLiteral("DefaultRight"), Num(m_defaultRight));
    return true;
}

bool CCfgItem_UserRightSet::Load()
{
    auto s = OpenCfgFile(false, "USER_RIGHT");
    if (!s)
        return false;
    // The field could hold more, but the file may supply just 0 or 1; a stored 2 gives 0.
    m_defaultRight = ReadNumber<int32_t>(*s, QStringLiteral("DefaultRight"), 0, 0, 1);
    return true;
}

bool CCfgItem_UserRightSet::Save()
{
    auto s = OpenCfgFile(true, "USER_RIGHT");
    if (!s)
        return false;
    s->setValue(QStringLiteral("DefaultRight"), Num(m_defaultRight));
    return EndWrite(*s);
}

void CCfgItem_UserRightSet::UpdateData(const CConfigPack& pack)
{
    // One byte per record; writers with wider records carry the same flag in byte 0.
    ForEachRecord<uint8_t>(Blocks(pack, data_item_id::ITEM_USER_RIGHT_SET), [this](const uint8_t& flag, uint16_t) {
        // A changed flag is stored without a notice, unlike in the other items, so readers have to
        // ask for the value again.
        if (int32_t(flag) != m_defaultRight)
            m_defaultRight = flag;
    });
}
