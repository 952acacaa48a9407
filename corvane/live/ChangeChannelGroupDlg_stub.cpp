// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/live/ChangeChannelGroupDlg.h"

ChangeChannelGroupDlg::ChangeChannelGroupDlg(QWidget* parent)
    : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_DEVICE"), parent)
{
}
