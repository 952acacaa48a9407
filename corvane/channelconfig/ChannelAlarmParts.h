// What the alarm pages of a channel share: the output and channel masks as check-menu entries,
// the big-view list, and the PTZ trigger lists.
#pragma once

#include <QObject>

#include <cstdint>
#include <list>

#include "corvane/devicexml/XmlRecords.h"
#include "corvane/devices/MonitorSpotBoxes.h"

class QComboBox;

namespace ChannelAlarm {

typedef std::list<DEVICE::_ALARM_OUT_ITEM_> Entries;
// Masks carry 64 bits: outputs and channels from 64 on are neither offered nor written.
constexpr int MASK_BITS = 64;

uint64_t ParseMask(const QString& text);
// Entries 0 .. count - 1 (below 64), ticked by the mask, named by the identifier's text with n + 1.
Entries FromMask(int count, uint64_t mask, const char* nameID);
// Bit i set for each ticked entry i, cleared for an unticked one.
uint64_t ToMask(const Entries& entries, uint64_t start = 0);
// "IDCS_DEVC_NULL" (-1), then each channel below the count and 64; the highest set bit ends current.
void FillBigView(QComboBox* list, int channelCount, uint64_t mask);
uint64_t BigViewMask(const QComboBox* list, int channelCount);

} // namespace ChannelAlarm

// The channel, type and number lists of a PTZ trigger map: the lists show the entry of the
// current channel key and store what they show into it when the channel changes or the page
// saves. With `followEnable` the type and number lists are enabled by the entry's switch.
class PtzTriggerEditor : public QObject
{
    Q_OBJECT
public:
    PtzTriggerEditor(QComboBox* channels, QComboBox* types, QComboBox* numbers, bool followEnable,
                     QObject* parent = nullptr);

    void Reset();
    // Takes the map and fills the lists from it.
    void Load(const XML_DEVICE_INFO::PtzTriggerMap& map);
    // Stores the shown type and number into the current entry.
    void Save();
    XML_DEVICE_INFO::PtzTriggerMap& map() { return m_map; }
    int currentKey() const { return m_key; }

public slots:
    void slot_changePtzChannel(int index);
    void slot_changePtzType(int index);

private:
    void SetTriggerType();
    void SetTriggerNum();

    QComboBox* m_channels;
    QComboBox* m_types;
    QComboBox* m_numbers;
    bool m_followEnable;
    int m_key = -1;
    XML_DEVICE_INFO::PtzTriggerMap m_map;
};
