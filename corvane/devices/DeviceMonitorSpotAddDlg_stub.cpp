// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/devices/DeviceMonitorSpotAddDlg.h"

DeviceMonitorSpotAddDlg::DeviceMonitorSpotAddDlg(QWidget* parent)
    : TreeItemExchangeBaseDlg(parent)
{
}
