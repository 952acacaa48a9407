#include "corvane/display/DisplaySettings.h"

#include <QDomDocument>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"

namespace DisplaySettings {

bool KeepPictureRatio()
{
    CCfgItemIterator it(265);
    if (!it.HasNext())
        return false;
    CConfigItemBase* item = it.GetNext();
    QDomDocument doc;
    if (!item || !item->GetItemInfo(doc))
        return false;
    _tagVideo_Display_Param param{0, 0};
    CCfgItem_VideoParam::xmlExplain(param, doc);
    return param.proportion == 4;
}

QString ProgramFolder()
{
    return CConfigPaths::ProgramFolder();
}

} // namespace DisplaySettings
