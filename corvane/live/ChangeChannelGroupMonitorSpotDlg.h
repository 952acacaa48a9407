// The page that chooses the channels of a channel group.
#pragma once

#include "corvane/live/DwellItemMembersBase.h"

class ChangeChannelGroupMonitorSpotDlg : public DwellItemMembersBase
{
    Q_OBJECT
public:
    explicit ChangeChannelGroupMonitorSpotDlg(QWidget* parent = nullptr);

protected:
    void FillMembers(const CCfgItem_DWellSolution::CItemInfo& item, QTreeWidgetItem* right) override;
};
