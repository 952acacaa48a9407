// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/Alarm/AMMRenameSensorDlg.h"

AMMRenameSensorDlg::AMMRenameSensorDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
