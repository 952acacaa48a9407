#include "corvane/live/ChangeChannelGroupDlg.h"

#include "corvane/config/CfgItemDWellSolution.h"

namespace {

const DwellItemChangeBase::Kind kGroup = {CCfgItem_DWellSolution::TYPE_CH_GROUP,
                                          "IDCS_CHANGE_MONITORING_POINT_GROUP_INFO",
                                          "IDCS_CHANGE_MONITORING_POINT_GROUP_INFO_ILLUSTRATE",
                                          ":/skin/ch_group_des.ico",
                                          {"IDCS_CHANGE_GROUP_NAME", "IDCS_CHANGE_GROUP_TIME",
                                           "IDCS_ADD_OR_REMOVE_MP_FROM_GROUP",
                                           "IDCS_CHECK_OR_CHANGE_MP_OF_OTHER_GROUP"},
                                          {0x10205A, 0x10205C, 0x10205D, 0x102058}};

} // namespace

ChangeChannelGroupDlg::ChangeChannelGroupDlg(QWidget* parent) : DwellItemChangeBase(kGroup, parent)
{
    setObjectName(QStringLiteral("ChangeChannelGroupDlg"));
}
