#include "corvane/live/SchemeModifyDwellTimeDlg.h"

#include "corvane/config/CfgItemDWellSolution.h"

SchemeModifyDwellTimeDlg::SchemeModifyDwellTimeDlg(QWidget* parent)
    : DwellItemDwellTimeBase({CCfgItem_DWellSolution::TYPE_SCHEME, "IDCS_CHANGE_SCHEME_DWELL_TIME_S",
                              "IDCS_CHANGE_SCHEME_DWELL_TIME_ILLUSTRATE", "IDCS_CYCLE_TIME"},
                             parent)
{
    setObjectName(QStringLiteral("SchemeModifyDwellTimeDlg"));
}
