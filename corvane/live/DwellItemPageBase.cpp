/*
 * Keeps only the item's ID and type between opening and confirming; derived pages fetch the item
 * through FindItem whenever they need it, so they work on the stored state.
 */
#include "corvane/live/DwellItemPageBase.h"

#include "corvane/live/DwellPageSupport.h"
#include "lexora/Lexora.h"

DwellItemPageBase::DwellItemPageBase(const Kind& kind, QWidget* parent) : TitleLineViewBase(parent, true), m_kind(kind)
{
    setMainTitle(T(kind.mainTitle));
    setChildTitle(T(kind.childTitle));
}

QString DwellItemPageBase::T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

bool DwellItemPageBase::FindItem(CCfgItem_DWellSolution::CItemInfo& item) const
{
    return DwellPage::Find(m_kind.type, m_itemID, item);
}

bool DwellItemPageBase::SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(target, param);
    // Must be set before FindItem, which searches by this ID.
    m_itemID = target;
    CCfgItem_DWellSolution::CItemInfo item;
    if (FindItem(item)) {
        setMainTitle(T(m_kind.mainTitle).replace(QLatin1String("%1"), item.m_name));
        Loaded(item);
    }
    return true;
}

// Empty by default, for pages such as the delete page that have nothing to preset.
void DwellItemPageBase::Loaded(const CCfgItem_DWellSolution::CItemInfo&) {}
