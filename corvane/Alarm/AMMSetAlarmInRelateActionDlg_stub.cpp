// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/Alarm/AMMSetAlarmInRelateActionDlg.h"

AMMSetAlarmInRelateActionDlg::AMMSetAlarmInRelateActionDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
