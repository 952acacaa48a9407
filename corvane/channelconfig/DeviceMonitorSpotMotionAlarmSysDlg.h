// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt; its subsystem builds it.
#pragma once

#include "corvane/views/TitleLineViewBase.h"

class DeviceMonitorSpotMotionAlarmSysDlg : public TitleLineViewBase
{
public:
    explicit DeviceMonitorSpotMotionAlarmSysDlg(QWidget* parent = nullptr);
};
