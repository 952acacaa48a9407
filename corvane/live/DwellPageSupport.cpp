/*
 * Reads dwell items through the settings iterator and sends finished packs to the store, reporting
 * each failed commit in the same error box.
 */
#include "corvane/live/DwellPageSupport.h"

#include "corvane/config/LocalConfigManager.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"

namespace DwellPage {

bool Find(int kind, unsigned int id, CCfgItem_DWellSolution::CItemInfo& item)
{
    CCfgItem_DWellSolution::CDWellIter it(id);
    if (!it.HasNext())
        return false;
    CCfgItem_DWellSolution::CItemInfo found = it.GetNext();
    if (found.m_type != kind)
        return false;
    // Written only on a match, so a failed search leaves the caller's item as it was.
    item = found;
    return true;
}

bool Commit(std::unique_ptr<CConfigPack> pack)
{
    if (!pack || pack->GetBlockBufLen() == 0 || !CLocalConfigManager::Instance()->Commit(*pack)) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL"));
        return false;
    }
    return true;
}

} // namespace DwellPage
