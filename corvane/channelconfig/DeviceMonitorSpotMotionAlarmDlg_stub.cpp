// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmDlg.h"

DeviceMonitorSpotMotionAlarmDlg::DeviceMonitorSpotMotionAlarmDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
