// Small helpers shared by the device configuration pages.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <list>

#include "corvane/devconfig/DeviceWeek.h"
#include "corvane/devices/MonitorSpotBoxes.h"

#include "corvane/devicexml/XmlRecords.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace DevicePage {

// The one column of labelled rows of the device pages.
namespace Layout {
constexpr int kLabelX = 40;
constexpr int kLabelWidth = 260;
constexpr int kControlX = 310;
constexpr int kControlWidth = 260;
constexpr int kTop = 20;
constexpr int kRowHeight = 40;
} // namespace Layout

// The request document: the common parameters, then one empty element per name, in order.
QString RequestText(const QStringList& elements);
// Cancel and the page's OK button side by side at (x, y).
void PlaceButtons(QWidget* cancel, QWidget* ok, int x, int y);
// The device's length limit on an edit; a limit of 0 or less is none.
void SetDeviceMaxLength(QLineEdit* edit, int maxLen);
// Cuts the text to the device's limit in UTF-8 bytes; a limit of 0 or less cuts nothing.
void CutToDeviceLimit(QString& text, int maxLen);
// Replaces the items by the choices (id as item data) and makes `selected` current when listed.
void FillChoices(QComboBox* box, const XML_DEVICE_INFO::IdValueList& choices, int selected);

// Linkage masks hold 64 entries; a device with more outputs or channels lists the first 64.
constexpr int kMaskEntries = 64;
// A mask's decimal text; text that is no number reads as 0.
uint64_t MaskFromText(const QString& text);
// One entry per output or channel 0 .. count-1 (at most 64), named by the identifier with its
// number, ticked by the mask's bit.
std::list<DEVICE::_ALARM_OUT_ITEM_> AlarmOutsFromMask(uint64_t mask, int count,
                                                      const char* nameID = "IDCS_DEVC_ALARM_OUT_D");
// The mask of the listed entries: bit index set when ticked, cleared otherwise.
uint64_t MaskFromAlarmOuts(const std::list<DEVICE::_ALARM_OUT_ITEM_>& items, uint64_t mask = 0);

// Replaces the items by the hold-time choices ("always" shown as such), `selected` current.
void FillHoldTimes(QComboBox* box, const XML_DEVICE_INFO::IdValueList& choices, int selected);
// Runs the schedule box on the week; accepted, the week becomes the box's seven days.
bool EditWeek(QWidget* parent, DeviceWeek::WeekSchedule& week);

} // namespace DevicePage
