// The page that chooses the channel groups of a scheme.
#pragma once

#include "corvane/live/DwellItemMembersBase.h"

class SchemeModifGroupDlg : public DwellItemMembersBase
{
    Q_OBJECT
public:
    explicit SchemeModifGroupDlg(QWidget* parent = nullptr);

protected:
    void FillMembers(const CCfgItem_DWellSolution::CItemInfo& item, QTreeWidgetItem* right) override;
};
