// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/devconfig/DeviceExceptionAlarmConfigDlg.h"

DeviceExceptionAlarmConfigDlg::DeviceExceptionAlarmConfigDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
