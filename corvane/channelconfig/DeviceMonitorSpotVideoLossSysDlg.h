// The client's pop-up camera and alarm sound when the channel loses its picture.
#pragma once

#include "corvane/channelconfig/DeviceMonitorSpotLinkageSysBase.h"

class DeviceMonitorSpotVideoLossSysDlg : public DeviceMonitorSpotLinkageSysBase
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotVideoLossSysDlg(QWidget* parent = nullptr);

public slots:
    void slot_Enter() override;

protected:
    const char* TitleID() const override { return "IDCS_VIDEO_LOSS_SYS"; }
};
