#include "corvane/live/ChangeChannelGroupNameDlg.h"

#include "corvane/config/CfgItemDWellSolution.h"

ChangeChannelGroupNameDlg::ChangeChannelGroupNameDlg(QWidget* parent)
    : DwellItemRenameBase({CCfgItem_DWellSolution::TYPE_CH_GROUP, "IDCS_CHANGE_MP_GROUP_NAME_S",
                           "IDCS_CHANGE_MP_GROUP_NAME_ILLUSTRATE", nullptr},
                          parent)
{
    setObjectName(QStringLiteral("ChangeChannelGroupNameDlg"));
}
