// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/Alarm/AMMChangeAreaOfSensorDlg.h"

AMMChangeAreaOfSensorDlg::AMMChangeAreaOfSensorDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
