#include "corvane/live/SchemeDeleteDlg.h"

#include "corvane/config/CfgItemDWellSolution.h"

SchemeDeleteDlg::SchemeDeleteDlg(QWidget* parent)
    : DwellItemDeleteBase(
          {CCfgItem_DWellSolution::TYPE_SCHEME, "IDCS_DELETE_SCHEME_S", "IDCS_DELETE_SCHEME_ILLUSTRATE", nullptr},
          parent)
{
    setObjectName(QStringLiteral("SchemeDeleteDlg"));
}
