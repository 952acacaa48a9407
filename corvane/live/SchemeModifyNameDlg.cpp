#include "corvane/live/SchemeModifyNameDlg.h"

#include "corvane/config/CfgItemDWellSolution.h"

SchemeModifyNameDlg::SchemeModifyNameDlg(QWidget* parent)
    : DwellItemRenameBase({CCfgItem_DWellSolution::TYPE_SCHEME, "IDCS_CHANGE_SCHEME_NAME",
                           "IDCS_CHANGE_SCHEME_NAME_ILLUSTRATE", nullptr},
                          parent)
{
    setObjectName(QStringLiteral("SchemeModifyNameDlg"));
}
