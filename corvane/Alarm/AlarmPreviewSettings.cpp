/*
 * Turns one configuration item's XML document into plain integers and narrows a stored window
 * count to a supported one. Read() does not apply that narrowing itself: imageDefaultCount comes
 * back as stored, and the caller passes it through Layout().
 */
#include "corvane/Alarm/AlarmPreviewSettings.h"

#include <QDomDocument>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"

namespace {

int Number(const QDomDocument& doc, const char* tag)
{
    // With no such tag, at(0) gives a null node with empty text, which fails toInt() and ends as
    // 0. Of several equal tags the first counts.
    const QDomElement e = doc.elementsByTagName(QLatin1String(tag)).at(0).toElement();
    bool ok = false;
    const int value = e.text().trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

AlarmPreviewSettings AlarmPreviewSettings::Read()
{
    AlarmPreviewSettings s;
    CCfgItemIterator it(257);
    CConfigItemBase* item = it.HasNext() ? it.GetNext() : nullptr;
    QDomDocument doc;
    if (!item || !item->GetItemInfo(doc))
        return s;
    s.autoPopPreview = Number(doc, "AutoPopPreview");
    s.autoFullScreen = Number(doc, "AutoFullScreen");
    s.fullScreenMonitor = Number(doc, "FullScreenMonitor");
    s.imageDefaultCount = Number(doc, "ImageDefaultCount");
    s.delayTime = Number(doc, "DelayTime");
    return s;
}

int AlarmPreviewSettings::Layout(int stored)
{
    // A count of 9 stays 9, while 6, or the 0 of a missing value, becomes 4.
    return stored == 1 || stored == 4 || stored == 9 || stored == 16 ? stored : 4;
}
