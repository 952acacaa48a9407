#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmSysDlg.h"

DeviceMonitorSpotMotionAlarmSysDlg::DeviceMonitorSpotMotionAlarmSysDlg(QWidget* parent)
    : DeviceMonitorSpotLinkageSysBase(1, "IDCS_DEVC_SET_MP_TRIGGER_SCHEDULE_S",
                                      "IDCS_DEVC_SET_MP_TRIGGER_SCHEDULE_ILLUSTRATE", parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotMotionAlarmSysDlg"));
}

void DeviceMonitorSpotMotionAlarmSysDlg::SaveSysConfigInfo()
{
    SaveChanges();
}

void DeviceMonitorSpotMotionAlarmSysDlg::slot_Enter()
{
    SaveSysConfigInfo();
}
