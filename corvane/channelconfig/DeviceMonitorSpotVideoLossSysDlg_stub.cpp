// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/channelconfig/DeviceMonitorSpotVideoLossSysDlg.h"

DeviceMonitorSpotVideoLossSysDlg::DeviceMonitorSpotVideoLossSysDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
