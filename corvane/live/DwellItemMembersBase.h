// The page that chooses the members of one dwell item: the item and its members on the right,
// the candidates on the left, moved across with the exchange buttons.
#pragma once

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/views/TreeItemExchangeBaseDlg.h"

class QIcon;

class DwellItemMembersBase : public TreeItemExchangeBaseDlg
{
    Q_OBJECT
public:
    struct Kind
    {
        int type; // CCfgItem_DWellSolution::TYPE_*
        const char* mainTitle;
        const char* childTitle;
        const char* rightIcon;
    };

    DwellItemMembersBase(const Kind& kind, QWidget* parent);

    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;

public slots:
    void slot_Enter() override;

protected:
    // The left tree and the member entries on the right.
    virtual void FillMembers(const CCfgItem_DWellSolution::CItemInfo& item, QTreeWidgetItem* right) = 0;
    // An unchecked entry of column 0.
    static QTreeWidgetItem* Entry(const QString& text, const QIcon& icon);

    const Kind m_kind;
    unsigned int m_itemID = 0;
};
