// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/channelconfig/DeviceMonitorSpotImgQualityDlg.h"

DeviceMonitorSpotImgQualityDlg::DeviceMonitorSpotImgQualityDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
