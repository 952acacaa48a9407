// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/live/ChangeChannelGroupNameDlg.h"

ChangeChannelGroupNameDlg::ChangeChannelGroupNameDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
