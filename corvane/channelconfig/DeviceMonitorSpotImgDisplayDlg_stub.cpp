// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/channelconfig/DeviceMonitorSpotImgDisplayDlg.h"

DeviceMonitorSpotImgDisplayDlg::DeviceMonitorSpotImgDisplayDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
