// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/live/ChannelGroupBodyDlg.h"

ChannelGroupBodyDlg::ChannelGroupBodyDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_CAMERA_GROUP"), parent)
{
}
