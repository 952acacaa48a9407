// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/system/LogMaintainDlg.h"

LogMaintainDlg::LogMaintainDlg(QWidget* parent)
    : TitleViewBase(parent)
{
}
