// Base of the pages that edit one dwell item of a kind: the item ID from SetExeParam and the
// main title naming the item.
#pragma once

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/views/TitleLineViewBase.h"

class DwellItemPageBase : public TitleLineViewBase
{
    Q_OBJECT
public:
    struct Kind
    {
        int type;              // CCfgItem_DWellSolution::TYPE_*
        const char* mainTitle; // "%1" stands for the item's name
        const char* childTitle;
        const char* label; // the page's own caption, null for none
    };

    DwellItemPageBase(const Kind& kind, QWidget* parent);

    // Stores the ID; an item of the kind with it names the title and is handed to Loaded.
    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    unsigned int itemID() const { return m_itemID; }

protected:
    virtual void Loaded(const CCfgItem_DWellSolution::CItemInfo& item);
    // The item with the stored ID; false when it is gone.
    bool FindItem(CCfgItem_DWellSolution::CItemInfo& item) const;
    static QString T(const char* id);

    const Kind m_kind;
    unsigned int m_itemID = 0;
};
