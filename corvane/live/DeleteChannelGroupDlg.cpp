#include "corvane/live/DeleteChannelGroupDlg.h"

#include "corvane/config/CfgItemDWellSolution.h"

DeleteChannelGroupDlg::DeleteChannelGroupDlg(QWidget* parent)
    : DwellItemDeleteBase(
          {CCfgItem_DWellSolution::TYPE_CH_GROUP, "IDCS_DELETE_MP_GROUP_S", "IDCS_DELETE_MP_GROUP_ILLUSTRATE", nullptr},
          parent)
{
    setObjectName(QStringLiteral("DeleteChannelGroupDlg"));
}
