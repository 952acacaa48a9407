#include "corvane/live/SchemeChangeDlg.h"

#include "corvane/config/CfgItemDWellSolution.h"

namespace {

const DwellItemChangeBase::Kind kScheme = {CCfgItem_DWellSolution::TYPE_SCHEME,
                                           "IDCS_CHANGE_MP_GROUP_DWELL_SCHEME",
                                           "IDCS_CHANGE_MP_GROUP_DWELL_SCHEME_ILLUSTRATE",
                                           ":/skin/scheme_des.ico",
                                           {"IDCS_CHANGE_GROUP_DWELL_SCHEME_NAME", "IDCS_CHANGE_GROUP_TIME",
                                            "IDCS_ADD_REMOVE_SCHEME_GROUP", "IDCS_VIEW_CHANGE_OTHER_SCHEME_INFO"},
                                           {0x102061, 0x102062, 0x102063, 0x10205F}};

} // namespace

SchemeChangeDlg::SchemeChangeDlg(QWidget* parent) : DwellItemChangeBase(kScheme, parent)
{
    setObjectName(QStringLiteral("SchemeChangeDlg"));
}
