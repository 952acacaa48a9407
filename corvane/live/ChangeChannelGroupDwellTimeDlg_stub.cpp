// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/live/ChangeChannelGroupDwellTimeDlg.h"

ChangeChannelGroupDwellTimeDlg::ChangeChannelGroupDwellTimeDlg(QWidget* parent)
    : TitleLineViewBase(parent)
{
}
