#include "corvane/channelconfig/DeviceMonitorSpotVideoLossSysDlg.h"

DeviceMonitorSpotVideoLossSysDlg::DeviceMonitorSpotVideoLossSysDlg(QWidget* parent)
    : DeviceMonitorSpotLinkageSysBase(3, "IDCS_DEVC_MP_VIDEO_LOSS_ALARM_S", "IDCS_DEVC_MP_VIDEO_LOSS_ALARM_ILLUSTRATE",
                                      parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotVideoLossSysDlg"));
}

void DeviceMonitorSpotVideoLossSysDlg::slot_Enter()
{
    SaveChanges();
}
