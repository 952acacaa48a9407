#include "corvane/live/ChangeChannelGroupDwellTimeDlg.h"

#include "corvane/config/CfgItemDWellSolution.h"

ChangeChannelGroupDwellTimeDlg::ChangeChannelGroupDwellTimeDlg(QWidget* parent)
    : DwellItemDwellTimeBase({CCfgItem_DWellSolution::TYPE_CH_GROUP, "IDCS_MP_DWELL_TIME_S",
                              "IDCS_MP_DWELL_TIME_ILLUSTRATE", "IDCS_DWELL_TIME_INTERVAL"},
                             parent)
{
    setObjectName(QStringLiteral("ChangeChannelGroupDwellTimeDlg"));
}
