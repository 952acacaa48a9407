// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/devices/DeviceMonitorSpotChangeAreaDlg.h"

DeviceMonitorSpotChangeAreaDlg::DeviceMonitorSpotChangeAreaDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
