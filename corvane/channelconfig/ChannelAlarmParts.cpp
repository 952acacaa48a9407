#include "corvane/channelconfig/ChannelAlarmParts.h"

#include <QComboBox>

#include <algorithm>

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

namespace ChannelAlarm {

namespace {

QString Text(const char* id)
{
    return DeviceMonitorSpotConfigBaseDlg::Text(id);
}

} // namespace

uint64_t ParseMask(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    return ok ? value : 0;
}

Entries FromMask(int count, uint64_t mask, const char* nameID)
{
    Entries entries;
    for (int i = 0; i < std::min(count, MASK_BITS); ++i) {
        DEVICE::_ALARM_OUT_ITEM_ item;
        item.nIndex = i;
        item.bChecked = (mask >> i) & 1u;
        item.strName = Text(nameID).arg(i + 1);
        entries.push_back(item);
    }
    return entries;
}

uint64_t ToMask(const Entries& entries, uint64_t start)
{
    uint64_t mask = start;
    for (const auto& item : entries) {
        if (item.nIndex < 0 || item.nIndex >= MASK_BITS)
            continue;
        const uint64_t bit = uint64_t(1) << item.nIndex;
        mask = item.bChecked ? (mask | bit) : (mask & ~bit);
    }
    return mask;
}

void FillBigView(QComboBox* list, int channelCount, uint64_t mask)
{
    list->clear();
    list->addItem(Text("IDCS_DEVC_NULL"), -1);
    list->setCurrentIndex(0);
    for (int c = 0; c < std::min(channelCount, MASK_BITS); ++c) {
        list->addItem(Text("IDCS_DEVC_MONITOR_POINT_D").arg(c + 1), c);
        if ((mask >> c) & 1u)
            list->setCurrentIndex(list->count() - 1);
    }
}

uint64_t BigViewMask(const QComboBox* list, int channelCount)
{
    const int d = list->currentIndex() < 0 ? -1 : list->currentData().toInt();
    return d >= 0 && d < std::min(channelCount, MASK_BITS) ? uint64_t(1) << d : 0;
}

} // namespace ChannelAlarm

namespace {

const char* TypeText(const QString& name)
{
    if (name == QLatin1String("no trigger"))
        return "IDCS_DEVC_NO_TRIGGER";
    if (name == QLatin1String("preset"))
        return "IDCS_DEVC_PRESET_POINT";
    if (name == QLatin1String("cruise"))
        return "IDCS_DEVC_CRUISE";
    if (name == QLatin1String("track"))
        return "IDCS_DEVC_TRAJECTORY";
    return nullptr;
}

int CurrentValue(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

} // namespace

PtzTriggerEditor::PtzTriggerEditor(QComboBox* channels, QComboBox* types, QComboBox* numbers, bool followEnable,
                                   QObject* parent)
    : QObject(parent), m_channels(channels), m_types(types), m_numbers(numbers), m_followEnable(followEnable)
{
    typedef void (QComboBox::*IndexSignal)(int);
    connect(m_channels, static_cast<IndexSignal>(&QComboBox::currentIndexChanged), this,
            &PtzTriggerEditor::slot_changePtzChannel);
    connect(m_types, static_cast<IndexSignal>(&QComboBox::currentIndexChanged), this,
            &PtzTriggerEditor::slot_changePtzType);
}

void PtzTriggerEditor::Reset()
{
    Load(XML_DEVICE_INFO::PtzTriggerMap());
}

void PtzTriggerEditor::Load(const XML_DEVICE_INFO::PtzTriggerMap& map)
{
    m_map = map;
    m_key = -1;
    // Emptied and refilled without their reactions: a refill must not store into any entry, and
    // a map without entries leaves nothing of the one before.
    for (QComboBox* list : {m_channels, m_types, m_numbers}) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->setEnabled(true);
    }
    if (m_map.empty())
        return;
    {
        const QSignalBlocker channels(m_channels);
        int n = 0;
        for (const auto& entry : m_map) {
            if (n++ == DeviceMonitorSpotConfigBaseDlg::MAX_CHANNELS)
                break;
            m_channels->addItem(
                QStringLiteral("%1%2").arg(DeviceMonitorSpotConfigBaseDlg::Text("IDCS_DEVC_CHANNEL")).arg(entry.first + 1),
                entry.first);
        }
        m_channels->setCurrentIndex(0);
    }
    {
        const QSignalBlocker types(m_types);
        for (const auto& type : m_map.begin()->second.mapType)
            if (const char* text = TypeText(type.second.strName))
                m_types->addItem(DeviceMonitorSpotConfigBaseDlg::Text(text), type.second.nID);
    }
    m_key = m_channels->currentData().toInt();
    SetTriggerType();
}

void PtzTriggerEditor::slot_changePtzChannel(int index)
{
    if (index < 0)
        return;
    Save();
    m_key = m_channels->itemData(index).toInt();
    SetTriggerType();
}

void PtzTriggerEditor::slot_changePtzType(int)
{
    SetTriggerNum();
}

void PtzTriggerEditor::SetTriggerType()
{
    const auto entry = m_map.find(m_key);
    if (m_key < 0 || entry == m_map.end())
        return;
    if (m_followEnable) {
        m_types->setEnabled(entry->second.bEnable);
        m_numbers->setEnabled(entry->second.bEnable);
    }
    const int at = m_types->findData(entry->second.nSel);
    if (at >= 0)
        m_types->setCurrentIndex(at);
    SetTriggerNum();
}

void PtzTriggerEditor::SetTriggerNum()
{
    const auto entry = m_map.find(m_key);
    if (m_key < 0 || entry == m_map.end() || m_types->currentIndex() < 0)
        return;
    const auto type = entry->second.mapType.find(m_types->currentData().toInt());
    const QString name = type == entry->second.mapType.end() ? QString() : type->second.strName;
    const int count = type == entry->second.mapType.end() ? 0 : type->second.nCount;
    const char* labelID = name == QLatin1String("no trigger") ? nullptr : TypeText(name);
    const QString label = labelID ? DeviceMonitorSpotConfigBaseDlg::Text(labelID) : QString();
    m_numbers->setEnabled(name != QLatin1String("no trigger"));
    m_numbers->clear();
    for (int n = 0; n < std::min(count, int(DeviceMonitorSpotConfigBaseDlg::MAX_LIST_ENTRIES)); ++n)
        m_numbers->addItem(QStringLiteral("%1%2").arg(label).arg(n + 1), n);
    const int at = m_numbers->findData(entry->second.nNumber);
    m_numbers->setCurrentIndex(at >= 0 ? at : (m_numbers->count() > 0 ? 0 : -1));
}

void PtzTriggerEditor::Save()
{
    const auto entry = m_map.find(m_key);
    if (m_key < 0 || entry == m_map.end())
        return;
    entry->second.nSel = CurrentValue(m_types);
    entry->second.nNumber = CurrentValue(m_numbers);
}
