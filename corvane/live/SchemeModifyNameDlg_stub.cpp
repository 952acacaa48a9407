// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/live/SchemeModifyNameDlg.h"

SchemeModifyNameDlg::SchemeModifyNameDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
