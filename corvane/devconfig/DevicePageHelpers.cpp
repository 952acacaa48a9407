/*
 * Functions without state of their own that settings pages share: they build request documents,
 * apply device length limits, fill combo boxes and turn bit masks into alarm-output lists and
 * back. In a mask, bit i stands for the entry with index i.
 */
#include "corvane/devconfig/DevicePageHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "corvane/devices/SelectScheduleBox.h"
#include "corvane/devicexml/XmlParse.h"
#include "layer3_abstract/qt/AppHelper.h"
#include "lexora/Lexora.h"

namespace DevicePage {

// Adds an empty element per name under the root. The text is taken before the document is
// released.
QString RequestText(const QStringList& elements)
{
    XML_DEVICE_INFO::CXmlParse request;
    request.CreateDocument(QStringLiteral("device_config_info"));
    request.SetCommonParamer();
    for (const QString& name : elements)
        request.AddElement(request.GetRootEment(), name, QString());
    const QString text = request.GetXml();
    request.ReleaseDocument();
    return text;
}

void PlaceButtons(QWidget* cancel, QWidget* ok, int x, int y)
{
    cancel->setGeometry(x, y, 90, 30);
    ok->setGeometry(x + 110, y, 90, 30);
}

void SetDeviceMaxLength(QLineEdit* edit, int maxLen)
{
    // A limit of zero or less counts as none; 32767 is QLineEdit's own default.
    edit->setMaxLength(maxLen > 0 ? maxLen : 32767);
}

void CutToDeviceLimit(QString& text, int maxLen)
{
    if (maxLen > 0)
        CAppHelper::StringCutBytesByUTF8(text, maxLen);
}

void FillChoices(QComboBox* box, const XML_DEVICE_INFO::IdValueList& choices, int selected)
{
    box->clear();
    for (const XML_DEVICE_INFO::_ID_VALUE_& choice : choices) {
        box->addItem(choice.text, choice.id);
        if (choice.id == selected)
            box->setCurrentIndex(box->count() - 1);
    }
}

// Decimal text only; anything unreadable gives 0, so no bit is set.
uint64_t MaskFromText(const QString& text)
{
    bool number = false;
    const qulonglong mask = text.trimmed().toULongLong(&number, 10);
    return number ? mask : 0;
}

std::list<DEVICE::_ALARM_OUT_ITEM_> AlarmOutsFromMask(uint64_t mask, int count, const char* nameID)
{
    std::list<DEVICE::_ALARM_OUT_ITEM_> items;
    const QString name = LANGUAGE_SRC_GetResourceString(nameID);
    // kMaskEntries bounds the shift even if count is larger. Mask 5 with count 3 checks indexes 0
    // and 2, captioned with 1 and 3.
    for (int i = 0; i < count && i < kMaskEntries; ++i) {
        DEVICE::_ALARM_OUT_ITEM_ item;
        item.nIndex = i;
        item.bChecked = (mask >> i) & 1u;
        item.strName = name.arg(i + 1);
        items.push_back(item);
    }
    return items;
}

// Bits without an item keep their value: mask 12 with item 0 checked and item 2 unchecked gives 9.
uint64_t MaskFromAlarmOuts(const std::list<DEVICE::_ALARM_OUT_ITEM_>& items, uint64_t mask)
{
    for (const DEVICE::_ALARM_OUT_ITEM_& item : items) {
        if (item.nIndex < 0 || item.nIndex >= kMaskEntries)
            continue;
        if (item.bChecked)
            mask |= uint64_t(1) << item.nIndex;
        else
            mask &= ~(uint64_t(1) << item.nIndex);
    }
    return mask;
}

void FillHoldTimes(QComboBox* box, const XML_DEVICE_INFO::IdValueList& choices, int selected)
{
    box->clear();
    for (const XML_DEVICE_INFO::_ID_VALUE_& choice : choices)
        box->addItem(choice.text == QLatin1String("always") ? LANGUAGE_SRC_GetResourceString("IDCS_DEVC_ALWAYS")
                                                             : choice.text,
                     choice.id);
    const int current = box->findData(selected);
    if (current >= 0)
        box->setCurrentIndex(current);
}

bool EditWeek(QWidget* parent, DeviceWeek::WeekSchedule& week)
{
    DEVICE::SelectScheduleBox box(parent);
    box.setSchedule(week);
    if (box.exec() != QDialog::Accepted)
        return false;
    // Reached only on acceptance, so cancelling leaves the caller's schedule untouched.
    week.clear();
    box.getSchedule(week);
    return true;
}

} // namespace DevicePage
