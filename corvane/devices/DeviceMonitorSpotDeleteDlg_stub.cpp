// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/devices/DeviceMonitorSpotDeleteDlg.h"

DeviceMonitorSpotDeleteDlg::DeviceMonitorSpotDeleteDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
