// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/channelconfig/DeviceMonitorSpotMotionDetectionDlg.h"

DeviceMonitorSpotMotionDetectionDlg::DeviceMonitorSpotMotionDetectionDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
