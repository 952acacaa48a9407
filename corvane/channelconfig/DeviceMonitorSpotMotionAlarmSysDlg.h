// The client's pop-up camera and alarm sound on a motion alarm of the channel.
#pragma once

#include "corvane/channelconfig/DeviceMonitorSpotLinkageSysBase.h"

class DeviceMonitorSpotMotionAlarmSysDlg : public DeviceMonitorSpotLinkageSysBase
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotMotionAlarmSysDlg(QWidget* parent = nullptr);

    void SaveSysConfigInfo();

public slots:
    void slot_Enter() override;

protected:
    const char* TitleID() const override { return "IDCS_MOTION_SYSTEM_TRIGGER"; }
};
