// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmSysDlg.h"

DeviceMonitorSpotMotionAlarmSysDlg::DeviceMonitorSpotMotionAlarmSysDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
